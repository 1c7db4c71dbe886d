#pragma once

#include <glm/glm.hpp>

#include "game/world/WorldAsset.h"

namespace contentcheck {

// Whether two ground rectangles share any area (touching edges within `slackM` count), by
// separating axes: two turned rectangles are apart exactly when one of their four edge
// directions separates their projections.
bool rectsOverlap(const game::GroundRect& a, const game::GroundRect& b, float slackM = 0.0f);

// The heading (degrees about the vertical axis, 0 facing +z, 90 facing +x) that a rotation
// turns an object's +z to.
float headingOf(const glm::quat& rotation);

// Distance on the ground, height ignored.
float groundDistance(glm::vec3 a, glm::vec3 b);

}  // namespace contentcheck
