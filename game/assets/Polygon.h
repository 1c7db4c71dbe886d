#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

// Plane polygons for side silhouettes: points as (z, y), counter-clockwise with positive area.
namespace game::polygon {

float signedArea(const std::vector<glm::vec2>& points);
// Counter-clockwise order, without repeated neighbours.
std::vector<glm::vec2> normalised(std::vector<glm::vec2> points);
// Moves every edge inwards by `distance`; corners are mitred, a mitre capped at three times
// the distance so a sharp corner cannot shoot across the shape.
std::vector<glm::vec2> inset(const std::vector<glm::vec2>& ccw, float distance);
// Ear clipping for a simple polygon; indices into the points. Gives up (returns what it has)
// rather than loop on a self-crossing outline.
std::vector<std::array<int, 3>> triangulate(const std::vector<glm::vec2>& ccw);
// Outward normal of the edge from point i to point i + 1 of a counter-clockwise polygon.
glm::vec2 edgeNormal(const std::vector<glm::vec2>& ccw, std::size_t i);

}  // namespace game::polygon
