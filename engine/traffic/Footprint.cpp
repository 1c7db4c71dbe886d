/*
 * Builds ground-plane rectangles for cars and tests two of them for overlap, first by centre
 * distance and then by separating axes.
 */
#include "engine/traffic/Footprint.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

Footprint Footprint::of(const glm::vec3& position, const glm::vec3& forward, float lengthMeters, float widthMeters) {
    Footprint f;
    f.centre = {position.x, position.z};
    const glm::vec2 flat{forward.x, forward.z};
    // A direction that is nearly vertical or zero cannot be normalised, so the default axis (0, 1)
    // stays.
    if (glm::dot(flat, flat) > 1e-10f) f.axis = glm::normalize(flat);
    f.halfLength = 0.5f * lengthMeters;
    f.halfWidth = 0.5f * widthMeters;
    return f;
}

bool overlaps(const Footprint& a, const Footprint& b, float clearanceMeters) {
    const glm::vec2 d = b.centre - a.centre;
    const float reachA = std::hypot(a.halfLength, a.halfWidth) + clearanceMeters;
    const float reachB = std::hypot(b.halfLength, b.halfWidth) + clearanceMeters;
    if (glm::dot(d, d) > (reachA + reachB) * (reachA + reachB)) return false;
    // Separating axes: the two sides of each rectangle.
    const glm::vec2 axes[4] = {a.axis, {-a.axis.y, a.axis.x}, b.axis, {-b.axis.y, b.axis.x}};
    for (const glm::vec2& n : axes) {
        // Half the width of a grown rectangle's shadow on n. Two parallel cars 2 m wide and 3 m
        // apart sideways have radii 1 + 1 = 2, so they are separate.
        const auto radius = [&n, clearanceMeters](const Footprint& f) {
            const glm::vec2 side{-f.axis.y, f.axis.x};
            return (f.halfLength + clearanceMeters) * std::fabs(glm::dot(f.axis, n)) +
                   (f.halfWidth + clearanceMeters) * std::fabs(glm::dot(side, n));
        };
        // One axis with a gap is enough. Rectangles that merely touch count as separate.
        if (std::fabs(glm::dot(d, n)) >= radius(a) + radius(b)) return false;
    }
    return true;
}

}  // namespace engine
