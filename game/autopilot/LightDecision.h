#pragma once

#include "engine/traffic/TrafficLight.h"

namespace game {

// A light ahead on the route as the driver sees it.
struct LightApproach {
    engine::LightState state = engine::LightState::Red;
    float secondsUntilRed = 0.0f;  // while amber: how long before red shows (0 when red)
    float distanceToLineM = 0.0f;  // from the front bumper to the stop line; negative: past it
    float speedMps = 0.0f;
};

struct LightPolicy {
    float carLengthM = 4.2f;
    // The red light's sensor reaches this far past the line: the whole car must be beyond it
    // before red shows.
    float lineDepthM = 1.5f;
    float marginSeconds = 0.6f;
    float comfortBrakingMps2 = 3.0f;
};

enum class LightChoice { Go, Stop };

// Green: go. Red: stop. Amber: go only when the car clears the line at its present speed
// with the margin to spare before red; an amber it cannot clear means stopping. A line
// already behind the front bumper never stops the car.
LightChoice decideAtLight(const LightApproach& approach, const LightPolicy& policy = {});

// How long until `cycle` shows red, looking from `gameSeconds` no further than `horizon`;
// 0 when it is red now, `horizon` when it does not turn red within it.
float secondsUntilRed(const engine::LightCycle& cycle, bool crossing, double gameSeconds, float horizonSeconds = 30.0f);

}  // namespace game
