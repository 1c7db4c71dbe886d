/*
 * Turns the garage's records into encoded text in the save library and back. Each typed read
 * passes through readRecord, which decodes, parses and falls back to the caller's value on
 * failure, and each typed write passes through writeRecord, which logs a failure and carries on.
 * Provide has to run before Of can find anything; the keeper it adds owns the object that Of hands
 * out as a plain pointer. loadAll builds the garage's starting state from these reads, the cars
 * first and then the player's progress.
 */
#include "game/garage/SavedRecords.h"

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

// Record needs a static fromJson that takes the decoded text and gives a Result; GameData and
// CarDataSlots both fit.
template <typename Record>
Record readRecord(const engine::SaveLibrary& library, engine::Log& log, std::string_view identifier,
                  const Record& fallback) {
    if (!library.exists(identifier)) return fallback;
    engine::Result<std::string> decoded = library.read(identifier, Constants::encodePassword);
    // A decoding error is passed on as this Result's own error, so failed decoding and failed
    // parsing end in the same warning below.
    engine::Result<Record> record = decoded ? Record::fromJson(*decoded) : engine::fail(decoded.error());
    if (record) return *record;
    log.warning("saved record " + std::string(identifier) + " is unreadable (" + record.error() + "); using the default");
    return fallback;
}

void writeRecord(engine::SaveLibrary& library, engine::Log& log, std::string_view identifier, const std::string& json) {
    // The caller is not told of a failure, so after one the state in memory can be ahead of what
    // is stored.
    engine::Result<> written = library.write(identifier, json, Constants::encodePassword);
    if (!written) log.warning("saved record " + std::string(identifier) + " not written: " + written.error());
}

}  // namespace

// The parameter has been moved from by the time library_ is built, so library_ reads the member
// instead. That relies on dataFolder_ being declared before library_ in the class.
SavedRecords::SavedRecords(engine::SettingsStore& store, std::filesystem::path dataFolder, engine::Log& log)
    : dataFolder_(std::move(dataFolder)), library_(store, dataFolder_.string()), log_(log) {}

SavedRecords* SavedRecords::Of(const engine::Runtime& runtime) { return runtime.service<SavedRecords>(); }

void SavedRecords::Provide(engine::Runtime& runtime) {
    // A second call keeps the first records, so pointers already taken from Of remain the current
    // ones.
    if (Of(runtime)) return;
    auto* store = runtime.service<engine::SettingsStore>();
    auto* folder = runtime.service<engine::DataDirectory>();
    if (!store || !folder) return;
    RecordsKeeper& keeper = runtime.addSystem(std::make_unique<RecordsKeeper>(*store, folder->path, runtime.log()));
    runtime.provide(&keeper.records);
}

bool SavedRecords::hasGameData() const { return library_.exists(Constants::gameDataFile); }

GameData SavedRecords::readGameData(const GameData& fallback) const {
    return readRecord(library_, log_, Constants::gameDataFile, fallback);
}

void SavedRecords::writeGameData(const GameData& data) {
    writeRecord(library_, log_, Constants::gameDataFile, data.toJson());
}

bool SavedRecords::hasCarData(int carIndex) const { return library_.exists(Constants::carDataFileOf(carIndex)); }

CarDataSlots SavedRecords::readCarData(int carIndex, const CarDataSlots& fallback) const {
    return readRecord(library_, log_, Constants::carDataFileOf(carIndex), fallback);
}

void SavedRecords::writeCarData(int carIndex, const CarDataSlots& slots) {
    writeRecord(library_, log_, Constants::carDataFileOf(carIndex), slots.toJson());
}

GarageProgress SavedRecords::loadAll(std::vector<CarDataSlots>& carDataSlots) const {
    for (std::size_t i = 0; i < carDataSlots.size(); ++i) {
        if (hasCarData(int(i))) carDataSlots[i] = readCarData(int(i), carDataSlots[i]);
    }
    // This asks whether the record is present, not whether it can be read: a damaged one still
    // takes this branch, with a default GameData as its source.
    if (hasGameData()) return GarageProgress::fromGameData(readGameData(GameData{}));
    // Set after the loop, so that a stored record for car 0 cannot overwrite the flag. An empty
    // list has no car to mark.
    if (!carDataSlots.empty()) carDataSlots[0].isCarUnlocked = true;
    return GarageProgress{};
}

// A car's position in the vector is its identity in the store, so reordering the vector would tie
// the records to other cars.
void SavedRecords::writeAllCars(const std::vector<CarDataSlots>& carDataSlots) {
    for (std::size_t i = 0; i < carDataSlots.size(); ++i) writeCarData(int(i), carDataSlots[i]);
}

}  // namespace game
