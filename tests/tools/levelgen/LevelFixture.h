#pragma once

#include <memory>

#include "tools/levelgen/LevelChecks.h"
#include "tools/levelgen/LevelWorld.h"

namespace levelgentest {

// Downtown as the generator reads it, loaded once for all tests (it takes a second).
const levelgen::LevelWorld& downtown();

// The street lane a point lies on, facing `heading`; -1 when none.
int streetAt(const levelgen::LevelWorld& world, glm::vec3 point, float headingDegrees);

// A career level along `plan`, its start and bay where the route begins and ends.
levelgen::LevelPlan careerAlong(const levelgen::LevelWorld& world, const levelgen::RoutePlan& plan);

// Downtown's first level: north from (-138, -110), straight on past the lights, the bay at
// (-138, -35).
levelgen::LevelPlan straightOnLevel();

bool mentions(const std::vector<std::string>& problems, const std::string& fragment);

}  // namespace levelgentest
