#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A car seen from above: a rectangle on the ground plane (x, z) with its centre, its unit
// heading and its half sizes. The overlap test is the one the junction zones are found with
// and the one a check of the traffic counts touching cars with, so the two agree.
struct Footprint {
    glm::vec2 centre{0.0f};
    glm::vec2 axis{0.0f, 1.0f};  // unit, along the car's length
    float halfLength = 0.0f;
    float halfWidth = 0.0f;

    // From a position and a direction in the world (its height is dropped).
    static Footprint of(const glm::vec3& position, const glm::vec3& forward, float lengthMeters, float widthMeters);
};

// Whether the two rectangles, each grown by `clearanceMeters` on every side, share any area.
bool overlaps(const Footprint& a, const Footprint& b, float clearanceMeters = 0.0f);

}  // namespace engine
