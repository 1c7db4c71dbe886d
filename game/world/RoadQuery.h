#pragma once

#include <glm/glm.hpp>

#include "game/world/WorldAsset.h"

namespace game {

// True when (x, z) of `point` lies inside `rect` (its edges count as inside).
bool rectContains(const GroundRect& rect, glm::vec3 point);

// The first road area of the world that holds the point (height ignored), or null.
const RoadArea* roadAreaAt(const WorldAsset& world, glm::vec3 point);

// Whether a point counts as on the road: the content checker and the level generator ask
// this of starts, finish bays and checkpoints.
bool isOnRoad(const WorldAsset& world, glm::vec3 point);

// Whether a car at `point` facing `headingDegrees` drives along the road there: in a street
// the heading must be within `toleranceDegrees` of the street's direction, either way; in a
// junction or a lot every heading is along the road.
bool isAlongRoad(const WorldAsset& world, glm::vec3 point, float headingDegrees, float toleranceDegrees = 10.0f);

}  // namespace game
