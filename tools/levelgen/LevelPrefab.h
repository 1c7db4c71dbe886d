#pragma once

#include <nlohmann/json.hpp>

#include "tools/levelgen/LevelPlan.h"

namespace levelgen {

// What a level lays over its world: a turn hint zone (MoveLeft / MoveRight) on the lane 10 to
// 30 m before every turn of the route, a straight-on zone (MoveForward) before every junction
// crossed straight on, guide arrows (ArrowAnimation) along the route and, with `barrier`, a
// barrier across the car park's aisle that an OnOffObject zone on the approach switches off.
struct PrefabOptions {
    bool barrier = false;
    int arrows = 2;
};

nlohmann::ordered_json levelPrefab(const LevelWorld& world, const LevelPlan& level, const RoutePlan& plan, const PrefabOptions& options);

inline constexpr float kHintFarM = 30.0f;
inline constexpr float kHintNearM = 10.0f;

}  // namespace levelgen
