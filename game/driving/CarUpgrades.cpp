/*
 * Copies the stock tuning and raises each upgraded value by a tenth, so a drive force of 1000
 * becomes 1100.
 */
#include "game/driving/CarUpgrades.h"

namespace game {

engine::CarTuning applyUpgrades(const engine::CarTuning& stock, const CarUpgrades& upgrades) {
    engine::CarTuning tuning = stock;
    if (upgrades.engine) tuning.maxDriveForce += tuning.maxDriveForce * 0.1f;
    if (upgrades.brake) tuning.maxBrakeForce += tuning.maxBrakeForce * 0.1f;
    if (upgrades.handling) tuning.handlingBias += tuning.handlingBias * 0.1f;
    return tuning;
}

}  // namespace game
