/*
 * Tests a point against a widget's four screen corners and finds the box around them.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

bool quadContains(const Corners& quad, glm::vec2 p) {
    float area = 0.0f;
    // Twice the signed area by the shoelace formula; its sign gives the winding, which the edge
    // tests below are multiplied by.
    for (int i = 0; i < 4; ++i) area += cross(quad[i], quad[(i + 1) % 4]);
    if (!(std::abs(area) >= 1e-6f)) return false;  // also a quad damaged into NaN
    float sign = area > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 edge = quad[(i + 1) % 4] - quad[i];
        // The small tolerance keeps points on an edge inside despite rounding.
        if (sign * cross(edge, p - quad[i]) < -1e-4f) return false;
    }
    return true;
}

Rect boundsOf(const Corners& quad) {
    Rect r{quad[0], quad[0]};
    for (const auto& c : quad) {
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}

}  // namespace engine
