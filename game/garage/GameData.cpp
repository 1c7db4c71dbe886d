/*
 * Turns the player record into JSON text and back, with insertion order deciding the member order
 * of the text. A key renamed in one function has to be renamed in the other, or the stored value
 * is passed over on load.
 */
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
    auto document = record_json::parseObject(text);
    if (!document) return engine::fail(document.error());
    // Starting from the defaults lets a partial text load: {"playerCoin":500} gives 500 coins with
    // both unlock counters still at 1.
    GameData data;
    record_json::take(*document, "ownedCarIndex", data.ownedCarIndex);
    record_json::take(*document, "playerCoin", data.playerCoin);
    record_json::take(*document, "unlockedCheckpoint", data.unlockedCheckpoint);
    record_json::take(*document, "unlockedCareer", data.unlockedCareer);
    record_json::take(*document, "isRemovedAds", data.isRemovedAds);
    record_json::take(*document, "is3x", data.is3x);
    return data;
}

}  // namespace game
