#pragma once

#include "game/driving/ArrowControl.h"
#include "game/driving/Steering.h"
#include "game/driving/VehicleStandardInput.h"

namespace game::testing {

// The player's controls are static values that outlive a drive: every test that drives starts
// and ends with them let go, so one test's pedals never press on in the next.
inline void releaseSharedControls() {
    Steering::wheelAngle = 0.0f;
    VehicleStandardInput::gas = VehicleStandardInput::gasBack = 0.0f;
    VehicleStandardInput::brake = VehicleStandardInput::handbrake = 0.0f;
    ArrowControl::left = ArrowControl::left2 = ArrowControl::right = ArrowControl::right2 = false;
}

}  // namespace game::testing
