#pragma once

#include "engine/vehicle/CarTuning.h"

namespace game {

// The garage upgrades a car was bought with.
struct CarUpgrades {
    bool engine = false;
    bool brake = false;
    bool handling = false;
};

// The template's tuning raised by a tenth for each upgrade: engine the drive force, brake the
// brake force, handling the handling bias. Always start from the template's own values: feeding
// the result back in would compound the rise.
engine::CarTuning applyUpgrades(const engine::CarTuning& stock, const CarUpgrades& upgrades);

}  // namespace game
