#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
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

// How far the catalogue reaches, for checking the indices a stored record holds.
struct CatalogueBounds {
    int carCount = 0;
    int rimCount = static_cast<int>(CarDataSlots::kDefaultSlots);
    int colorCount = static_cast<int>(CarDataSlots::kDefaultSlots);
};

// What the garage's load found: the live progress and the player record it came from.
struct LoadedProgress {
    GarageProgress progress;
    GameData gameData;
};

// The game's saved records: the one place that opens the save library, over the settings
// store, under the data folder, which it also answers for. The game has one, made by
// RegisterGarageModule when the runtime has a settings store and a data folder, and reached
// through Of(); the garage and the level rules read and write the records through it.
//
// Its two kinds of record are stored under Constants.encodePassword and the identifiers of
// Constants, keyed "{0}/{1}" with the fixed prefix kKeyPrefix: progress belongs to the player,
// not to wherever the data folder happens to live, so a folder that is copied, moved or reached
// through a link keeps it. Records that older versions keyed by the folder's path are carried
// over once, when the records are made, with a line in the log.
//
// What cannot be trusted is said once each and never passed on:
// - a record that cannot be read (damaged, another password, not a JSON object) gives the
//   default; before anything overwrites it, its stored text is moved aside to
//   "<identifier>.unreadable-<YYYYmmdd-HHMMSS>" under the same prefix;
// - a field of the wrong type or out of range takes the record's default for that field;
// - a record that is simply absent gives the default without a line.
class SavedRecords {
public:
    static constexpr std::string_view kKeyPrefix = "parkline";

    // The store must outlive the records.
    SavedRecords(engine::SettingsStore& store, std::filesystem::path dataFolder, engine::Log& log);

    // The runtime's records; nullptr when it has no settings store or no data folder.
    static SavedRecords* Of(const engine::Runtime& runtime);
    // Makes the runtime's records, once, when it has a settings store and a data folder.
    static void Provide(engine::Runtime& runtime);

    // The player's data folder, for whatever else the game keeps there.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    bool hasGameData() const;
    GameData readGameData(const GameData& fallback = {});
    void writeGameData(const GameData& data);

    bool hasCarData(int carIndex) const;
    CarDataSlots readCarData(int carIndex, const CarDataSlots& fallback);
    void writeCarData(int carIndex, const CarDataSlots& slots);

    // The garage's load: each stored car record replaces its element of carDataSlots (a missing
    // or unreadable one leaves the authored element); the player record gives the progress,
    // counters of 0 raised to 1. With no player record (first start) car 0 is marked owned
    // and the progress keeps its defaults. Indices past the catalogue take their defaults, with
    // a line. Nothing is written.
    LoadedProgress loadAll(std::vector<CarDataSlots>& carDataSlots, const CatalogueBounds& bounds);
    // Every car record, index 0 upwards.
    void writeAllCars(const std::vector<CarDataSlots>& carDataSlots);

private:
    template <typename Record>
    Record read(std::string_view identifier, const Record& fallback);
    void write(std::string_view identifier, const std::string& json);
    void carryOverOlderRecords();
    void note(std::string_view identifier, const std::string& what);

    std::filesystem::path dataFolder_;
    engine::SaveLibrary library_;
    engine::Log& log_;
    // Records read or written intact this run: they need no check before they are overwritten.
    std::set<std::string, std::less<>> intact_;
    // What was already said, so that a record read on every menu load is reported once a run.
    std::set<std::string, std::less<>> said_;
};

}  // namespace game
