/*
 * Turns one pedal reading into throttle and brake, keeping no state between calls.
 */
#include "game/driving/PedalMapping.h"

namespace game {

PedalCommand ContinuousMapping(const PedalReading& in) {
    if (in.gasBack > 0.1f) return {-in.gasBack, 0.0f};
    if (in.gas > 0.1f) {
        // At -2 m/s, gas 0.6 gives brake 0.6 and no throttle.
        if (in.forwardSpeedMps < -0.1f) return {0.0f, in.gas};
        return {in.gas, 0.0f};
    }
    return {0.0f, in.brake};
}

PedalCommand SeparateMapping(const PedalReading& in) {
    if (in.controlKeyHeld) return {-in.gasBack, 0.0f};
    return {in.gas, in.gasBack};
}

}  // namespace game
