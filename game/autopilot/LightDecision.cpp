/*
 * Chooses between going and stopping at a light, and finds the time left before red by sampling
 * the light's cycle forward.
 */
#include "game/autopilot/LightDecision.h"

#include <algorithm>

namespace game {

LightChoice decideAtLight(const LightApproach& approach, const LightPolicy& policy) {
    if (approach.distanceToLineM < 0.0f) return LightChoice::Go;
    switch (approach.state) {
        case engine::LightState::Green:
            return LightChoice::Go;
        case engine::LightState::Red:
            return LightChoice::Stop;
        case engine::LightState::Amber:
            break;
    }
    const float speed = std::max(approach.speedMps, 0.0f);
    // A car this slow stops at amber, which also keeps the division below away from zero.
    if (speed < 0.5f) return LightChoice::Stop;
    const float clearM = approach.distanceToLineM + policy.carLengthM + policy.lineDepthM;
    const float clearSeconds = clearM / speed;
    // With the default policy, 10 m before the line at 10 m/s, 15.7 m take 1.57 s, so red must be
    // more than 2.17 s away.
    return clearSeconds + policy.marginSeconds < approach.secondsUntilRed ? LightChoice::Go : LightChoice::Stop;
}

float secondsUntilRed(const engine::LightCycle& cycle, bool crossing, double gameSeconds, float horizonSeconds) {
    constexpr float kStep = 0.05f;
    // The answer can be up to one step later than the true change.
    for (float t = 0.0f; t < horizonSeconds; t += kStep) {
        if (engine::lightStateAt(cycle, gameSeconds + t, crossing) == engine::LightState::Red) return t;
    }
    return horizonSeconds;
}

}  // namespace game
