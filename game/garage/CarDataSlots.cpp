/*
 * Turns one car's record into JSON text and back. The ordered JSON type keeps insertion order, so
 * the sequence of assignments in toJson fixes the stored text's layout, and the key strings in the
 * two functions must stay in step or a saved value would come back as its default.
 */
#include "game/garage/CarDataSlots.h"

#include "game/garage/RecordJson.h"

namespace game {

std::string CarDataSlots::toJson() const {
    nlohmann::ordered_json out;
    out["isCarUnlocked"] = isCarUnlocked;
    out["rimIndex"] = rimIndex;
    out["colorIndex"] = colorIndex;
    out["isEngineUpgraded"] = isEngineUpgraded;
    out["isBrakeUpgraded"] = isBrakeUpgraded;
    out["isHandlingUpgraded"] = isHandlingUpgraded;
    // Creating the array first makes an empty list come out as [], since the loop below adds
    // nothing in that case.
    out["rims"] = nlohmann::ordered_json::array();
    for (bool owned : rims) out["rims"].push_back(owned);
    out["colors"] = nlohmann::ordered_json::array();
    for (bool owned : colors) out["colors"].push_back(owned);
    return out.dump();
}

engine::Result<CarDataSlots> CarDataSlots::fromJson(std::string_view text) {
    auto document = record_json::parseObject(text);
    if (!document) return engine::fail(document.error());
    CarDataSlots slots;
    record_json::take(*document, "isCarUnlocked", slots.isCarUnlocked);
    record_json::take(*document, "rimIndex", slots.rimIndex);
    record_json::take(*document, "colorIndex", slots.colorIndex);
    record_json::take(*document, "isEngineUpgraded", slots.isEngineUpgraded);
    record_json::take(*document, "isBrakeUpgraded", slots.isBrakeUpgraded);
    record_json::take(*document, "isHandlingUpgraded", slots.isHandlingUpgraded);
    record_json::take(*document, "rims", slots.rims);
    record_json::take(*document, "colors", slots.colors);
    return slots;
}

}  // namespace game
