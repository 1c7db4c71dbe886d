#include "game/garage/SavedRecords.h"

#include "game/shared/Constants.h"

namespace game {

namespace {

template <typename Record>
Record readRecord(const engine::SaveLibrary& library, engine::Log& log, std::string_view identifier,
                  const Record& fallback) {
    if (!library.exists(identifier)) return fallback;
    engine::DecodedRecord decoded = library.read(identifier, Constants::encodePassword);
    std::string error;
    if (decoded.json) {
        if (auto record = Record::fromJson(*decoded.json, error)) return *record;
    } else {
        error = decoded.reason;
    }
    log.warning("saved record " + std::string(identifier) + " is unreadable (" + error + "); using the default");
    return fallback;
}

void writeRecord(engine::SaveLibrary& library, engine::Log& log, std::string_view identifier, const std::string& json) {
    std::string error = library.write(identifier, json, Constants::encodePassword);
    if (!error.empty()) log.warning("saved record " + std::string(identifier) + " not written: " + error);
}

}  // namespace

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
    if (hasGameData()) return GarageProgress::fromGameData(readGameData(GameData{}));
    if (!carDataSlots.empty()) carDataSlots[0].isCarUnlocked = true;
    return GarageProgress{};
}

void SavedRecords::writeAllCars(const std::vector<CarDataSlots>& carDataSlots) {
    for (std::size_t i = 0; i < carDataSlots.size(); ++i) writeCarData(int(i), carDataSlots[i]);
}

}  // namespace game
