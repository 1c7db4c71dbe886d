#include "game/garage/GameData.h"

#include "game/garage/RecordJson.h"

namespace game {

std::string GameData::toJson() const {
    nlohmann::ordered_json out;
    out["ownedCarIndex"] = ownedCarIndex;
    out["playerCoin"] = playerCoin;
    out["unlockedCheckpoint"] = unlockedCheckpoint;
    out["unlockedCareer"] = unlockedCareer;
    out["isRemovedAds"] = isRemovedAds;
    out["is3x"] = is3x;
    return out.dump();
}

engine::Result<GameData> GameData::fromJson(std::string_view text) {
    std::vector<std::string> ignored;
    return fromJson(text, ignored);
}

engine::Result<GameData> GameData::fromJson(std::string_view text, std::vector<std::string>& notes) {
    auto document = record_json::parseObject(text);
    if (!document) return engine::fail(document.error());
    GameData data;
    record_json::take(*document, "ownedCarIndex", data.ownedCarIndex, notes);
    // A balance is never negative: a stored one below 0 is damage, not debt.
    record_json::take(*document, "playerCoin", data.playerCoin, notes, std::int32_t{0});
    record_json::take(*document, "unlockedCheckpoint", data.unlockedCheckpoint, notes);
    record_json::take(*document, "unlockedCareer", data.unlockedCareer, notes);
    record_json::take(*document, "isRemovedAds", data.isRemovedAds, notes);
    record_json::take(*document, "is3x", data.is3x, notes);
    return data;
}

}  // namespace game
