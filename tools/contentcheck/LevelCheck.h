#pragma once

#include <functional>
#include <vector>

#include "game/flow/CheckpointData.h"
#include "game/flow/LevelData.h"
#include "game/world/WorldAsset.h"
#include "tools/contentcheck/Problem.h"

namespace contentcheck {

// How much the level checks looked at, for the checker's summary.
struct LevelCounts {
    std::size_t careerLevels = 0;
    std::size_t checkpointLevels = 0;
    std::size_t modeStarts = 0;
};

struct LevelRules {
    float headingToleranceDegrees = 10.0f;  // what isAlongRoad allows a start
    float routeStartM = 4.0f;               // the route's first point this close to the car start
    float routePassM = 4.0f;                // a checkpoint route passes this close to each marker
    // Touching is not overlapping: cars parked beside a bay may share its painted edge.
    float overlapSlackM = -0.02f;
    // Faster than this along the route, on average, no careful driver finishes a checkpoint level.
    float maxAverageSpeedMps = 15.0f;
    bool requireRoutes = false;             // a level without a route is then a problem
};

// What a level sits in: the worlds the level list cycles through (level k uses maps[k mod n]),
// the bay's size on the ground, and the footprints a parked car of the level covers.
struct LevelSetting {
    std::vector<const game::WorldAsset*> maps;
    glm::vec2 baySizeM{2.6f, 5.4f};
    // The ground rectangles of LevelData.levelCars[index] placed at `at`; empty when it has none.
    std::function<std::vector<game::GroundRect>(int index, const game::Placement& at)> carFootprints;
};

// Career levels: start and finish on the road and along it, the bay clear of everything solid in
// the world (buildings, parked props, poles: what the world's obstacle colliders hold) and of
// the level's own parked cars, the route on the road from the start to the bay. Each problem
// names the level ("career 7").
Problems checkCareerLevels(const game::LevelData& levels, const LevelSetting& setting, const LevelRules& rules = {});

// Checkpoint levels: start on the road along it, a time above zero, every marker on the road
// and reachable from the start over touching road areas, the route (when given) on the road,
// past every marker in order and drivable in the time.
Problems checkCheckpointLevels(const game::CheckpointData& levels, const LevelSetting& setting,
                               const LevelRules& rules = {});

// A start of a mode with no level (the drift start, the five free starts): on the road of its
// world and facing along it.
struct ModeStart {
    std::string name;
    glm::vec3 positionM{0.0f};
    float headingDegrees = 0.0f;
};
Problems checkModeStarts(const game::WorldAsset& world, const std::vector<ModeStart>& starts,
                         const LevelRules& rules = {});

}  // namespace contentcheck
