/*
 * Picks pedals for the last metres from the signed offset along the bay: brake when in place,
 * drive forward when short, stop and reverse when past. Each call decides afresh from the view,
 * with no memory between calls.
 */
#include "game/autopilot/ParkingStop.h"

#include <algorithm>
#include <cmath>

namespace game {

bool parkedInPlace(const ParkingView& view, const ParkingDef& def) {
    return std::fabs(view.alongBayM) <= def.toleranceM && std::fabs(view.speedMps) < 0.05f;
}

AutopilotPedals parkingPedals(const ParkingView& view, const ParkingDef& def) {
    const float left = -view.alongBayM;  // metres still to go forward
    if (std::fabs(left) <= def.toleranceM) return pedalsFor(view.speedMps, 0.0f);
    if (left > 0.0f) {
        if (view.speedMps < -0.05f) return pedalsFor(0.0f, 0.0f);  // stop the backing first
        // With the defaults, 2 m short gives about 2.7 m/s, while 0.4 m short gives the creep
        // speed of 1 m/s.
        const float target = std::max(def.creepMps, stoppingSpeed(left - def.toleranceM * 0.5f, def.brakingMps2));
        return pedalsFor(view.speedMps, std::min(target, stoppingSpeed(left, def.brakingMps2) + def.creepMps * 0.5f));
    }
    // Past the centre: stop, then back up slowly.
    if (view.speedMps > 0.05f) return pedalsFor(view.speedMps, 0.0f);
    AutopilotPedals back;
    // Once backing at 70% of creep speed the car coasts.
    if (view.speedMps > -def.creepMps * 0.7f) back.gasBack = 0.45f;
    return back;
}

}  // namespace game
