/*
 * Steers towards a point on the route ahead: the reach grows with speed, the route gives the point
 * at that reach, and the wheel is set for the arc that carries the rear axle through it.
 */
#include "game/autopilot/PurePursuit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace game {

float pursuitLookaheadM(const PursuitDef& def, float speedMps) {
    // With the defaults, 10 m/s reaches 3.5 + 5.5 = 9 m.
    const float reach = def.lookaheadBaseM + std::fabs(speedMps) * def.lookaheadSecondsPerMps;
    return std::clamp(reach, def.minLookaheadM, def.maxLookaheadM);
}

float pursuitSteer(const PursuitDef& def, const CarPose& pose, glm::vec2 target) {
    const glm::vec2 forward = headingForward(pose.headingDegrees);
    const glm::vec2 right = headingRight(pose.headingDegrees);
    const glm::vec2 rearAxle = pose.position - forward * def.rearAxleBehindCentreM;
    const glm::vec2 toTarget = target - rearAxle;
    const float side = glm::dot(toTarget, right);
    const float ahead = glm::dot(toTarget, forward);
    // A target exactly behind, with side at 0, turns right.
    if (ahead <= 0.0f) return side >= 0.0f ? 1.0f : -1.0f;
    const float reachSquared = std::max(glm::dot(toTarget, toTarget), 1e-4f);
    // Curvature of the arc tangent to the heading that passes through the target.
    const float curvature = 2.0f * side / reachSquared;
    // A target 7 m ahead and 1 m right gives curvature 2 / 50 = 0.04, about 5.9 degrees of wheel,
    // or 0.17 of a 35 degree lock.
    const float steerDegrees = std::atan(def.wheelbaseM * curvature) * 57.2957795f;
    return std::clamp(steerDegrees / std::max(def.maxSteerDegrees, 1.0f), -1.0f, 1.0f);
}

glm::vec2 pursuitPoint(const RoutePath& route, float carDistanceM, float lookaheadM) {
    return route.pointAt(carDistanceM + lookaheadM);
}

}  // namespace game
