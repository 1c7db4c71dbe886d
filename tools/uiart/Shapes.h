#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "tools/uiart/Raster.h"

// Signed distance shapes in design units (x right, y down) and the ways to combine them.
namespace uiart {

Shape circle(glm::vec2 centre, float radius);
// A rectangle with rounded corners; the radius is clamped to the shorter half side.
Shape roundBox(glm::vec2 centre, glm::vec2 halfSize, float radius);
// Per-corner radii: top-left, top-right, bottom-right, bottom-left.
Shape roundBox(glm::vec2 centre, glm::vec2 halfSize, glm::vec4 radii);
// A line from a to b with round ends, `weight` units thick.
Shape segment(glm::vec2 a, glm::vec2 b, float weight);
// A closed polygon (either winding).
Shape polygon(std::vector<glm::vec2> points);
// The edge band of a circle, `weight` units thick.
Shape ring(glm::vec2 centre, float radius, float weight);
// Part of a ring from `fromDegrees` to `toDegrees` (0 = right, 90 = down, clockwise on screen),
// with square ends.
Shape arc(glm::vec2 centre, float radius, float weight, float fromDegrees, float toDegrees);

Shape unite(Shape a, Shape b);
Shape unite(std::vector<Shape> shapes);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
// Grows the shape by `amount` (negative shrinks); a polygon grown this way gets round corners.
Shape grow(Shape a, float amount);
Shape translate(Shape a, glm::vec2 offset);
// Turned about `pivot` by `degrees`, clockwise on screen.
Shape rotate(Shape a, glm::vec2 pivot, float degrees);
// Mirrored left to right about the vertical line x = `axisX`.
Shape mirrorX(Shape a, float axisX);

// A star with `points` tips between the two radii, a tip straight up.
std::vector<glm::vec2> starPoints(glm::vec2 centre, float outerRadius, float innerRadius, int points);

}  // namespace uiart
