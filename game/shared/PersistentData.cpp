/*
 * Holds the player's progress, purchases and selections in one object that survives scene loads.
 * The first component to wake claims the static instance and has its object kept; a later one
 * removes its own object, so the values already in memory are not replaced by those of a newly
 * loaded scene. SetDatas then overwrites most of the values in one call.
 */
#include "game/shared/PersistentData.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void PersistentData::Register(engine::TypeRegistry& types) {
    types.component<PersistentData>("PersistentData")
        .field("careerLevelCount", &PersistentData::careerLevelCount)
        .field("checkpointLevelCount", &PersistentData::checkpointLevelCount)
        .field("playerCoin", &PersistentData::playerCoin)
        .field("ownedCarIndex", &PersistentData::ownedCarIndex)
        .field("currentCarWheelIndex", &PersistentData::currentCarWheelIndex)
        .field("currentCarColorIndex", &PersistentData::currentCarColorIndex)
        .field("unlockedCareer", &PersistentData::unlockedCareer)
        .field("unlockedCheckpoint", &PersistentData::unlockedCheckpoint)
        .field("selectedCareerLevel", &PersistentData::selectedCareerLevel)
        .field("selectedCheckpointLevel", &PersistentData::selectedCheckpointLevel)
        .field("isEngineUpgraded", &PersistentData::isEngineUpgraded)
        .field("isBrakeUpgraded", &PersistentData::isBrakeUpgraded)
        .field("isHandlingUpgraded", &PersistentData::isHandlingUpgraded)
        .field("isRemovedAds", &PersistentData::isRemovedAds)
        .field("is3x", &PersistentData::is3x);
}

void PersistentData::awake() {
    if (instance && instance.get() != this) {
        // Destroys the whole object and not just this component, so anything else attached to the
        // duplicate goes with it. The return keeps the duplicate from taking over instance below.
        runtime().destroy(object());
        return;
    }
    instance = this;
    runtime().keepAcrossLoads(object());
}

// Stores the values as given and leaves the level counts and the selected levels as they were. The
// arguments are matched by position alone: six ints followed by five bools, so two swapped
// neighbours would still compile.
void PersistentData::SetDatas(int coin, int carIndex, int currentWheelIndex, int currentColorIndex,
                              int unlockedCareerLevel, int unlockedCheckpointLevel, bool engine, bool brake,
                              bool handling, bool removedAds, bool is3) {
    playerCoin = coin;
    ownedCarIndex = carIndex;
    currentCarWheelIndex = currentWheelIndex;
    currentCarColorIndex = currentColorIndex;
    unlockedCareer = unlockedCareerLevel;
    unlockedCheckpoint = unlockedCheckpointLevel;
    isEngineUpgraded = engine;
    isBrakeUpgraded = brake;
    isHandlingUpgraded = handling;
    isRemovedAds = removedAds;
    is3x = is3;
}

}  // namespace game
