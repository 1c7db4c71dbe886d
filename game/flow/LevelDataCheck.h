#pragma once

#include <optional>
#include <string>

#include "game/flow/CheckpointData.h"
#include "game/flow/LevelData.h"

namespace game {

// The numbers a playable level can hold. The worlds span a few hundred metres; a position
// kilometres out, a rotation that is no rotation, a bonus or a time no level would give are
// damage, and a level holding one is refused rather than played (a start and a finish both
// at 1e38 lie in the same float and would "finish" at once).
struct LevelBounds {
    float worldHalfExtentM = 5000.0f;  // |x| and |z| of every place
    float heightM = 500.0f;            // |y| of every place
    std::int32_t maxBonus = 100000;    // coins one level may pay before any multiplier
    float minTimeSeconds = 1.0f;
    float maxTimeSeconds = 3600.0f;
};

// The first number of the level that is out of bounds, said as "carPosition.position.x 1e+38
// is outside the world (within 5000 m)"; nothing when the level is sound.
std::optional<std::string> CareerLevelProblem(const Levels& level, const LevelBounds& bounds = {});
std::optional<std::string> CheckpointLevelProblem(const CheckpointLevels& level, const LevelBounds& bounds = {});

}  // namespace game
