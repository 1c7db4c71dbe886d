#pragma once

namespace game {

// Drift circles on an open lot, as a player would do them: run up straight, then gas with full
// lock and short handbrake pulls that kick the tail out and keep it sliding.
struct DriftDef {
    float runUpSeconds = 2.2f;
    float pulseEverySeconds = 1.6f;
    float pulseSeconds = 0.2f;  // short pulls: longer ones scrub the speed off and the slide dies
    float steerFraction = 1.0f;  // positive: circles to the right
};

struct DriftControls {
    float gas = 0.0f;
    float handbrake = 0.0f;
    float steerFraction = 0.0f;
};

DriftControls driftControlsAt(const DriftDef& def, double secondsSinceStart);

}  // namespace game
