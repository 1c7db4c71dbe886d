#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/save/SaveLibrary.h"
#include "game/garage/CarDataSlots.h"
#include "game/garage/GameData.h"
#include "game/garage/GarageProgress.h"

namespace engine {
class Runtime;
}

namespace game {

// The game's saved records: the one place that opens the save library, over the settings
// store, under the data folder, which it also answers for. The game has one, made by
// RegisterGarageModule when the runtime has a settings store and a data folder, and reached
// through Of(); the garage and the level rules read and write the records through it.
//
// Its two kinds of record are stored under Constants.encodePassword and the identifiers of
// Constants. A record that cannot be read (damaged, another password, not a JSON object) is
// logged as a warning and the given default is returned, so one bad record never stops the
// others from loading. A record that is simply absent gives the default without a warning.
class SavedRecords {
public:
    // The store must outlive the records.
    SavedRecords(engine::SettingsStore& store, std::filesystem::path dataFolder, engine::Log& log);

    // The runtime's records; nullptr when it has no settings store or no data folder.
    static SavedRecords* Of(const engine::Runtime& runtime);
    // Makes the runtime's records, once, when it has a settings store and a data folder.
    static void Provide(engine::Runtime& runtime);

    // The player's data folder, for whatever else the game keeps there.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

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
    std::filesystem::path dataFolder_;
    // Records live under the data folder's path, "/" and their identifier.
    engine::SaveLibrary library_;
    engine::Log& log_;
};

}  // namespace game
