#pragma once

#include "engine/core/Log.h"
#include "engine/save/SaveLibrary.h"
#include "game/garage/CarDataSlots.h"
#include "game/garage/GameData.h"

namespace game {

// The game's two kinds of record in the save library, always under Constants.encodePassword
// and the identifiers of Constants. A record that cannot be read (damaged, another password,
// not a JSON object) is logged as a warning and the given default is returned, so one bad
// record never stops the others from loading.
class SavedRecords {
public:
    SavedRecords(engine::SaveLibrary& library, engine::Log& log) : library_(library), log_(log) {}

    bool hasGameData() const;
    GameData readGameData(const GameData& fallback = {}) const;
    void writeGameData(const GameData& data);

    bool hasCarData(int carIndex) const;
    CarDataSlots readCarData(int carIndex, const CarDataSlots& fallback) const;
    void writeCarData(int carIndex, const CarDataSlots& slots);

private:
    engine::SaveLibrary& library_;
    engine::Log& log_;
};

}  // namespace game
