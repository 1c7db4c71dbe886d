#pragma once

#include "game/autopilot/SpeedProfile.h"

namespace game {

// The last metres into a bay: where the car's centre is along the bay's axis, relative to
// the bay's centre (negative: short of it, positive: past it).
struct ParkingView {
    float alongBayM = 0.0f;
    float speedMps = 0.0f;  // signed forward speed
};

struct ParkingDef {
    float toleranceM = 0.35f;  // this close to the centre counts as in place
    float creepMps = 1.0f;
    float brakingMps2 = 2.0f;
};

// Forward towards the centre slowing with the distance left, creeping when stopped short,
// backing up gently after an overshoot, and holding the brake once in place so the car truly
// comes to rest.
AutopilotPedals parkingPedals(const ParkingView& view, const ParkingDef& def = {});

// True once the car stands in place: the brake can be held until the level ends.
bool parkedInPlace(const ParkingView& view, const ParkingDef& def = {});

}  // namespace game
