#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/flow/CheckpointData.h"
#include "game/flow/LevelData.h"

namespace game {

// The line the autopilot follows in a level, on the ground plane (x, z). A level's own route
// comes first, from the start to its last point; a level without one is driven straight from
// the start. A career route always ends with a straight run into the bay along its axis so the
// car arrives square: the level's own when its last metres do that, else one put in its place.
struct BayPlacement {
    glm::vec2 centre{0.0f};
    glm::vec2 axis{0.0f, 1.0f};  // unit: the way a car drives into the bay
};

BayPlacement bayOf(const glm::vec3& finishPosition, const glm::quat& finishRotation);

std::vector<glm::vec2> careerRoute(const Levels& level, glm::vec3 carStart, const BayPlacement& bay);
std::vector<glm::vec2> checkpointRoute(const CheckpointLevels& level, glm::vec3 carStart);

// Straight approach into the bay: this far before its centre the route already runs along the
// bay's axis.
inline constexpr float kBayApproachM = 9.0f;
// A level route counts as ending in the bay when its last point is this close to the centre
// and its last kSquareRunM metres run along the axis.
inline constexpr float kBayEndToleranceM = 0.5f;
inline constexpr float kSquareRunM = 5.0f;

}  // namespace game
