/*
 * Copies progress between the garage's int values and the record's narrower fields, correcting
 * level counters on the way in and cutting them to a byte on the way out.
 */
#include "game/garage/GarageProgress.h"

namespace game {

GarageProgress GarageProgress::fromGameData(const GameData& data) {
    GarageProgress progress;
    progress.ownedCarIndex = data.ownedCarIndex;
    progress.playerCoin = data.playerCoin;
    // Levels count from 1, so a stored 0 is lifted to 1 while 5 stays 5.
    progress.unlockedCareerLevel = data.unlockedCareer == 0 ? 1 : data.unlockedCareer;
    progress.unlockedCheckpointLevel = data.unlockedCheckpoint == 0 ? 1 : data.unlockedCheckpoint;
    progress.removedAds = data.isRemovedAds;
    progress.is3x = data.is3x;
    return progress;
}

GameData GarageProgress::toGameData() const {
    GameData data;
    // Values from 0 to 255 pass unchanged; a larger one wraps, so 300 is stored as 44.
    data.ownedCarIndex = static_cast<std::uint8_t>(ownedCarIndex & 0xFF);
    data.playerCoin = playerCoin;
    data.unlockedCareer = static_cast<std::uint8_t>(unlockedCareerLevel & 0xFF);
    data.unlockedCheckpoint = static_cast<std::uint8_t>(unlockedCheckpointLevel & 0xFF);
    data.isRemovedAds = removedAds;
    data.is3x = is3x;
    return data;
}

}  // namespace game
