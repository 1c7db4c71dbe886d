#pragma once

#include <glm/vec2.hpp>

#include "game/autopilot/RoutePath.h"

namespace game {

// Where the car is on the ground plane: its centre (x, z) and heading in degrees (0 faces +z,
// 90 faces +x).
struct CarPose {
    glm::vec2 position{0.0f};
    float headingDegrees = 0.0f;
};

struct PursuitDef {
    float wheelbaseM = 2.6f;
    float rearAxleBehindCentreM = 1.3f;
    float maxSteerDegrees = 35.0f;
    // Look-ahead = base + speed * time, within the bounds: a longer reach at speed keeps the
    // car from weaving, a short one at walking pace lets it hit a bay square on.
    float lookaheadBaseM = 3.5f;
    float lookaheadSecondsPerMps = 0.55f;
    float minLookaheadM = 4.0f;
    float maxLookaheadM = 16.0f;
};

float pursuitLookaheadM(const PursuitDef& def, float speedMps);

// The steering fraction (the shared wheel angle / its maximum, positive right, within -1..1)
// that sends the rear axle on a circle through `target`. A target behind the car asks for full
// lock towards its side.
float pursuitSteer(const PursuitDef& def, const CarPose& pose, glm::vec2 target);

// The point `lookahead` metres along the route beyond the car's place on it.
glm::vec2 pursuitPoint(const RoutePath& route, float carDistanceM, float lookaheadM);

}  // namespace game
