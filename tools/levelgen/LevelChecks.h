#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/LevelPlan.h"

namespace levelgen {

// Everything that makes a level unplayable or unfair, as readable problems (empty: none):
// a start off the road or across it, a route that leaves the road, passes an obstacle or an
// off-road sensor too closely or turns tighter than a car can, a bay off the road or blocked,
// checkpoints off the route, level cars standing in a traffic lane, on an obstacle or in the
// way, and road edges along the route that no off-road sensor covers.
std::vector<std::string> checkLevel(const LevelWorld& world, const LevelPlan& level);

// Distance on the ground from a point to a box turned by `headingDegrees` (0 inside).
float distanceToBox(glm::vec3 point, glm::vec3 centre, glm::vec2 halfSize, float headingDegrees);

}  // namespace levelgen
