#pragma once

#include "engine/core/Log.h"
#include "engine/save/SaveLibrary.h"
#include "game/garage/CarDataSlots.h"
#include "game/garage/GameData.h"
#include "game/garage/GarageProgress.h"

#include <vector>

namespace game {

// The game's two kinds of record in the save library, always under Constants.encodePassword
// and the identifiers of Constants. A record that cannot be read (damaged, another password,
// not a JSON object) is logged as a warning and the given default is returned, so one bad
// record never stops the others from loading. A record that is simply absent gives the default
// without a warning.
class SavedRecords {
public:
    SavedRecords(engine::SaveLibrary& library, engine::Log& log) : library_(library), log_(log) {}

    bool hasGameData() const;
    GameData readGameData(const GameData& fallback = {}) const;
    void writeGameData(const GameData& data);

    bool hasCarData(int carIndex) const;
    CarDataSlots readCarData(int carIndex, const CarDataSlots& fallback) const;
    void writeCarData(int carIndex, const CarDataSlots& slots);

    // The garage's load: each stored car record replaces its element of carDataSlots (a missing
    // or unreadable one leaves the authored element); the player record gives the progress,
    // counters of 0 raised to 1. With no player record (first start) car 0 is marked owned
    // and the progress keeps its defaults. Nothing is written.
    GarageProgress loadAll(std::vector<CarDataSlots>& carDataSlots) const;
    // Every car record, index 0 upwards.
    void writeAllCars(const std::vector<CarDataSlots>& carDataSlots);

private:
    engine::SaveLibrary& library_;
    engine::Log& log_;
};

}  // namespace game
