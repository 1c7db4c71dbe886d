#include "game/garage/SavedRecords.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/prefs/DataDirectory.h"
#include "game/shared/Constants.h"

namespace game {

namespace {

// Keeps the records as long as the runtime: systems are owned by it. It takes no part in the
// frame.
class RecordsKeeper : public engine::System {
public:
    RecordsKeeper(engine::SettingsStore& store, std::filesystem::path dataFolder, engine::Log& log)
        : records(store, std::move(dataFolder), log) {}
    SavedRecords records;
};

std::string unreadableSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, ".unreadable-%Y%m%d-%H%M%S", &local);
    return text;
}

template <typename Record>
engine::Result<Record> parsed(std::string_view text, std::vector<std::string>& notes) {
    return Record::fromJson(text, notes);
}

}  // namespace

SavedRecords::SavedRecords(engine::SettingsStore& store, std::filesystem::path dataFolder, engine::Log& log)
    : dataFolder_(std::move(dataFolder)), library_(store, std::string(kKeyPrefix)), log_(log) {
    carryOverOlderRecords();
}

SavedRecords* SavedRecords::Of(const engine::Runtime& runtime) { return runtime.service<SavedRecords>(); }

void SavedRecords::Provide(engine::Runtime& runtime) {
    if (Of(runtime)) return;
    auto* store = runtime.service<engine::SettingsStore>();
    auto* folder = runtime.service<engine::DataDirectory>();
    if (!store || !folder) return;
    RecordsKeeper& keeper = runtime.addSystem(std::make_unique<RecordsKeeper>(*store, folder->path, runtime.log()));
    runtime.provide(&keeper.records);
}

void SavedRecords::note(std::string_view identifier, const std::string& what) {
    std::string line = "saved record " + std::string(identifier) + ": " + what;
    if (said_.insert(line).second) log_.warning(line);
}

void SavedRecords::carryOverOlderRecords() {
    if (!library_.identifiers().empty()) return;
    // Older versions keyed the records by the data folder's path. The player record marks a
    // set of them; a store with only car records is still someone's garage.
    std::vector<std::string> candidates = library_.otherPrefixesHolding(Constants::gameDataFile);
    if (candidates.empty()) candidates = library_.otherPrefixesHolding(Constants::carDataFileOf(0));
    if (candidates.empty()) return;
    // The folder's own path first: of several copies, the one played here was played last.
    std::string chosen = candidates.front();
    if (std::find(candidates.begin(), candidates.end(), dataFolder_.string()) != candidates.end())
        chosen = dataFolder_.string();
    engine::Result<std::vector<std::string>> moved = library_.adopt(chosen);
    if (!moved) {
        log_.warning("saved records under the older key prefix \"" + chosen + "\" could not be carried over (" +
                     moved.error() + "); they are read from there next time");
        return;
    }
    std::string line = "saved records: " + std::to_string(moved->size()) + " records stored under the older key prefix \"" +
                       chosen + "\" are carried over to \"" + std::string(kKeyPrefix) + "\"";
    if (candidates.size() > 1) line += " (" + std::to_string(candidates.size() - 1) + " other older prefixes are left as they are)";
    log_.info(line);
}

template <typename Record>
Record SavedRecords::read(std::string_view identifier, const Record& fallback) {
    if (!library_.exists(identifier)) return fallback;
    engine::Result<std::string> decoded = library_.read(identifier, Constants::encodePassword);
    std::vector<std::string> notes;
    engine::Result<Record> record = decoded ? parsed<Record>(*decoded, notes) : engine::fail(decoded.error());
    if (!record) {
        note(identifier, "cannot be read (" + record.error() + "); using the default");
        return fallback;
    }
    for (const std::string& damaged : notes) note(identifier, damaged);
    intact_.insert(std::string(identifier));
    return *record;
}

void SavedRecords::write(std::string_view identifier, const std::string& json) {
    // A record that cannot be read may still be the player's, under another password or
    // damaged in a way a later version can mend: it is kept before anything replaces it.
    if (!intact_.contains(identifier) && library_.exists(identifier)) {
        engine::Result<std::string> decoded = library_.read(identifier, Constants::encodePassword);
        std::vector<std::string> notes;
        const bool readable = decoded && (identifier == Constants::gameDataFile ? bool(GameData::fromJson(*decoded, notes))
                                                                                 : bool(CarDataSlots::fromJson(*decoded, notes)));
        if (!readable) {
            engine::Result<std::string> kept = library_.moveAside(identifier, unreadableSuffix());
            if (kept) {
                note(identifier, "could not be read; its stored text is kept as " + *kept + " before it is overwritten");
            } else {
                note(identifier, "could not be read and cannot be kept aside (" + kept.error() + "); it is not overwritten");
                return;
            }
        }
    }
    engine::Result<> written = library_.write(identifier, json, Constants::encodePassword);
    if (written) {
        intact_.insert(std::string(identifier));
        return;
    }
    // A store kept in memory said once, when it opened, that changes will not be saved.
    if (library_.store().isPersistent()) note(identifier, "not written: " + written.error());
}

bool SavedRecords::hasGameData() const { return library_.exists(Constants::gameDataFile); }

GameData SavedRecords::readGameData(const GameData& fallback) { return read(Constants::gameDataFile, fallback); }

void SavedRecords::writeGameData(const GameData& data) { write(Constants::gameDataFile, data.toJson()); }

bool SavedRecords::hasCarData(int carIndex) const { return library_.exists(Constants::carDataFileOf(carIndex)); }

CarDataSlots SavedRecords::readCarData(int carIndex, const CarDataSlots& fallback) {
    return read(Constants::carDataFileOf(carIndex), fallback);
}

void SavedRecords::writeCarData(int carIndex, const CarDataSlots& slots) {
    write(Constants::carDataFileOf(carIndex), slots.toJson());
}

LoadedProgress SavedRecords::loadAll(std::vector<CarDataSlots>& carDataSlots, const CatalogueBounds& bounds) {
    for (std::size_t i = 0; i < carDataSlots.size(); ++i) {
        if (!hasCarData(int(i))) continue;
        CarDataSlots slots = readCarData(int(i), carDataSlots[i]);
        const std::string identifier = Constants::carDataFileOf(int(i));
        if (slots.rimIndex >= bounds.rimCount) {
            note(identifier, "rimIndex " + std::to_string(slots.rimIndex) + " is not a rim of the catalogue (0 to " +
                                 std::to_string(bounds.rimCount - 1) + "); it reads as 0");
            slots.rimIndex = 0;
        }
        if (slots.colorIndex >= bounds.colorCount) {
            note(identifier, "colorIndex " + std::to_string(slots.colorIndex) + " is not a colour of the catalogue (0 to " +
                                 std::to_string(bounds.colorCount - 1) + "); it reads as 0");
            slots.colorIndex = 0;
        }
        carDataSlots[i] = std::move(slots);
    }
    if (!hasGameData()) {
        if (!carDataSlots.empty()) carDataSlots[0].isCarUnlocked = true;
        return LoadedProgress{};
    }
    GameData data = readGameData(GameData{});
    if (bounds.carCount > 0 && data.ownedCarIndex >= bounds.carCount) {
        note(Constants::gameDataFile, "ownedCarIndex " + std::to_string(data.ownedCarIndex) +
                                          " is not a car of the catalogue (0 to " + std::to_string(bounds.carCount - 1) +
                                          "); it reads as 0");
        data.ownedCarIndex = 0;
    }
    return LoadedProgress{GarageProgress::fromGameData(data), data};
}

void SavedRecords::writeAllCars(const std::vector<CarDataSlots>& carDataSlots) {
    for (std::size_t i = 0; i < carDataSlots.size(); ++i) writeCarData(int(i), carDataSlots[i]);
}

}  // namespace game
