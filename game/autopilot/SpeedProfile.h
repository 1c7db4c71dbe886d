#pragma once

#include "game/autopilot/RoutePath.h"

namespace game {

struct SpeedDef {
    float cruiseMps = 11.0f;
    float lateralAccelMps2 = 2.6f;  // what a calm driver allows in a bend
    float minCurveMps = 3.0f;
    float brakingMps2 = 2.5f;       // planned deceleration towards a stop or a bend
    float curveSpanM = 6.0f;
    float lookaheadM = 70.0f;
};

// The highest speed from which the car can still stop within `distanceM` at `decelMps2`;
// 0 at or before the point.
float stoppingSpeed(float distanceM, float decelMps2);

// The speed to drive at `carDistanceM` along the route: the cruise speed, lowered so that every
// bend ahead is reached at its own speed (sqrt(lateral accel / curvature)).
float curveSpeed(const SpeedDef& def, const RoutePath& route, float carDistanceM);

// The slowest the route's bends let the car go between two distances along it: the cruise
// speed where it runs straight.
float slowestBend(const SpeedDef& def, const RoutePath& route, float fromM, float toM);

// What the pedals should be to go from `speedMps` towards `targetMps` (forward only): gas and
// brake in 0..1, never both. Below `holdBelowMps` with a target of zero the brake is held fully
// so the car comes to a true standstill.
struct AutopilotPedals {
    float gas = 0.0f;
    float brake = 0.0f;
    float gasBack = 0.0f;
};
AutopilotPedals pedalsFor(float speedMps, float targetMps);

// The stock car's deceleration with the brake pedal fully down, m/s2: the brake is set in
// proportion to the deceleration a stop needs.
inline constexpr float kFullBrakeMps2 = 8.0f;

// Driving at up to `limitMps` towards a point `stopDistanceM` ahead where the car must stand:
// it keeps to the speed it could still stop from at `decelMps2` and, once over it, brakes as
// hard as the distance left needs, so it comes to rest short of the point.
AutopilotPedals approachPedals(float speedMps, float limitMps, float stopDistanceM, float decelMps2);

}  // namespace game
