#pragma once

#include "game/garage/GameData.h"

namespace game {

// The garage's live progress values and their passage to and from the player record: what
// Garage.Load takes from a stored GameData and what Garage.SaveGameData builds from them.
struct GarageProgress {
    int ownedCarIndex = 0;
    int playerCoin = 0;
    int unlockedCareerLevel = 1;
    int unlockedCheckpointLevel = 1;
    bool removedAds = false;
    bool is3x = false;

    // Copies the record; a level counter stored as 0 becomes 1.
    static GarageProgress fromGameData(const GameData& data);
    // A fresh record from the live values; the three counters keep their low 8 bits.
    GameData toGameData() const;

    bool operator==(const GarageProgress&) const = default;
};

}  // namespace game
