#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The record carried from the menu into the driving scene. The first one created becomes the
// instance and survives every scene load; each later menu load makes another, which destroys
// its own object at once, so the first one's values last the whole run. Levels count from 1.
class PersistentData : public engine::Component {
public:
    static inline engine::Handle<PersistentData> instance;

    std::int32_t careerLevelCount = 0;      // set in the menu scene
    std::int32_t checkpointLevelCount = 0;  // set in the menu scene
    std::int32_t playerCoin = 0;
    std::int32_t ownedCarIndex = 0;
    std::int32_t currentCarWheelIndex = 0;
    std::int32_t currentCarColorIndex = 0;
    std::int32_t unlockedCareer = 0;
    std::int32_t unlockedCheckpoint = 0;
    std::int32_t selectedCareerLevel = -1;
    std::int32_t selectedCheckpointLevel = -1;
    bool isEngineUpgraded = false;
    bool isBrakeUpgraded = false;
    bool isHandlingUpgraded = false;
    bool isRemovedAds = false;
    bool is3x = false;

    static void Register(engine::TypeRegistry& types);

    // Only the garage calls this, just before the driving scene loads.
    void SetDatas(int coin, int carIndex, int currentWheelIndex, int currentColorIndex, int unlockedCareer,
                  int unlockedCheckpoint, bool engine, bool brake, bool handling, bool removedAds, bool is3);

protected:
    void awake() override;
};

}  // namespace game
