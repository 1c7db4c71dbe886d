/*
 * Turns elapsed time into drift controls: full gas throughout, joined after the run-up by a fixed
 * steer and repeated handbrake pulses.
 */
#include "game/autopilot/DriftPattern.h"

#include <cmath>

namespace game {

DriftControls driftControlsAt(const DriftDef& def, double secondsSinceStart) {
    DriftControls out;
    out.gas = 1.0f;
    // Negated so that a NaN time also counts as the run-up.
    if (!(secondsSinceStart >= def.runUpSeconds)) return out;
    out.steerFraction = def.steerFraction;
    const double sinceRunUp = secondsSinceStart - def.runUpSeconds;
    const double period = def.pulseEverySeconds > 0.0f ? def.pulseEverySeconds : 1.0;
    if (std::fmod(sinceRunUp, period) < def.pulseSeconds) out.handbrake = 1.0f;
    return out;
}

}  // namespace game
