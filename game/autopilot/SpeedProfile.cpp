/*
 * Plans speeds from the route's bends and from stopping distances, then turns a speed and a target
 * into pedals. Both bend queries sample curvature every metre; curveSpeed also allows for the
 * braking distance before each bend, while slowestBend takes the plain minimum over a stretch.
 * approachPedals sets the brake itself when the car is too fast for its stop and otherwise leaves
 * the pedals to pedalsFor.
 */
#include "game/autopilot/SpeedProfile.h"

#include <algorithm>
#include <cmath>

namespace game {

float stoppingSpeed(float distanceM, float decelMps2) {
    // Written as negations so that NaN also gives 0.
    if (!(distanceM > 0.0f) || !(decelMps2 > 0.0f)) return 0.0f;
    return std::sqrt(2.0f * decelMps2 * distanceM);
}

float curveSpeed(const SpeedDef& def, const RoutePath& route, float carDistanceM) {
    float best = def.cruiseMps;
    if (!route.usable()) return best;
    constexpr float kStepM = 1.0f;
    const float end = std::min(route.lengthM(), carDistanceM + def.lookaheadM);
    for (float s = std::max(0.0f, carDistanceM); s <= end; s += kStepM) {
        const float k = route.curvatureAt(s, def.curveSpanM);
        // Nearly straight: this avoids dividing by zero.
        if (k < 1e-4f) continue;
        const float bend = std::max(def.minCurveMps, std::sqrt(def.lateralAccelMps2 / k));
        if (bend >= best) continue;
        // With the default braking, a bend good for 6 m/s that lies 10 m ahead allows sqrt(36 +
        // 50), about 9.3 m/s, now.
        const float reachable = std::sqrt(bend * bend + 2.0f * def.brakingMps2 * (s - carDistanceM));
        best = std::min(best, reachable);
    }
    return best;
}

float slowestBend(const SpeedDef& def, const RoutePath& route, float fromM, float toM) {
    float slowest = def.cruiseMps;
    if (!route.usable()) return slowest;
    constexpr float kStepM = 1.0f;
    const float end = std::min(route.lengthM(), toM);
    for (float s = std::max(0.0f, fromM); s <= end; s += kStepM) {
        const float k = route.curvatureAt(s, def.curveSpanM);
        if (k < 1e-4f) continue;
        slowest = std::min(slowest, std::max(def.minCurveMps, std::sqrt(def.lateralAccelMps2 / k)));
    }
    return slowest;
}

AutopilotPedals pedalsFor(float speedMps, float targetMps) {
    AutopilotPedals out;
    // At walking pace and below a target this low the car is meant to stop: stop it, or it
    // would roll on past the point on its own momentum.
    if (targetMps <= 0.05f || (targetMps < 0.6f && speedMps > targetMps)) {
        // Above 1 m/s the brake grows with speed, 0.75 at 5 m/s; below that it is held fully.
        out.brake = speedMps < 1.0f ? 1.0f : std::clamp(0.35f + speedMps * 0.08f, 0.0f, 1.0f);
        return out;
    }
    // Slightly over the target neither pedal is pressed: at a target of 10 m/s, 10.3 coasts and 11
    // brakes at 0.3.
    const float error = targetMps - speedMps;
    if (error > 0.0f) {
        out.gas = std::clamp(0.25f + error * 0.35f, 0.0f, 1.0f);
    } else if (error < -std::min(0.4f, 0.25f * targetMps)) {
        out.brake = std::clamp(-error * 0.3f, 0.0f, 1.0f);
    }
    return out;
}

AutopilotPedals approachPedals(float speedMps, float limitMps, float stopDistanceM, float decelMps2) {
    constexpr float kStandM = 0.25f;
    if (stopDistanceM < kStandM) return pedalsFor(speedMps, 0.0f);
    const float stopFrom = stoppingSpeed(stopDistanceM - kStandM, decelMps2);
    const float target = std::min(limitMps, stopFrom);
    if (target < limitMps && speedMps > target) {
        // At 10 m/s with 20.25 m left this is 100 / 40 = 2.5 m/s2, a brake of 0.31 before the term
        // for excess speed. At exactly kStandM the division gives infinity, which the clamp turns
        // into full brake.
        const float needed = speedMps * speedMps / (2.0f * (stopDistanceM - kStandM));
        AutopilotPedals out;
        out.brake = std::clamp(needed / kFullBrakeMps2 + 0.1f * (speedMps - target), 0.0f, 1.0f);
        if (speedMps < 1.0f && stopDistanceM < 1.0f) out.brake = 1.0f;
        return out;
    }
    return pedalsFor(speedMps, target);
}

}  // namespace game
