/*
 * Plane geometry on the ground, where world x and z become the x and y of a vec2. rectsOverlap
 * turns both rectangles into corners and edge directions, then projects the corners onto one
 * direction after another until a gap shows.
 */
#include "tools/contentcheck/Footprint.h"

#include <array>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace contentcheck {

namespace {
struct Corners {
    std::array<glm::vec2, 4> points;
    std::array<glm::vec2, 2> axes;
};

// The same axes RoadQuery's rectContains uses: local x along (cos h, -sin h), local z along
// (sin h, cos h), in world (x, z).
Corners cornersOf(const game::GroundRect& rect) {
    const float radians = glm::radians(rect.headingDegrees);
    const glm::vec2 alongX{std::cos(radians), -std::sin(radians)};
    const glm::vec2 alongZ{std::sin(radians), std::cos(radians)};
    // With heading 90 and size (2, 4), alongZ is (1, 0), so the side of 4 lies along world x and
    // the corners are 2 away from the centre in x and 1 in z.
    const glm::vec2 hx = alongX * (rect.sizeM.x * 0.5f);
    const glm::vec2 hz = alongZ * (rect.sizeM.y * 0.5f);
    const glm::vec2 c = rect.centreM;
    return {{c + hx + hz, c + hx - hz, c - hx - hz, c - hx + hz}, {alongX, alongZ}};
}

bool separated(const Corners& a, const Corners& b, glm::vec2 axis, float slackM) {
    float minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
    for (const glm::vec2& p : a.points) {
        const float d = glm::dot(p, axis);
        minA = std::fmin(minA, d);
        maxA = std::fmax(maxA, d);
    }
    for (const glm::vec2& p : b.points) {
        const float d = glm::dot(p, axis);
        minB = std::fmin(minB, d);
        maxB = std::fmax(maxB, d);
    }
    // The comparison is strict, so rectangles that just touch overlap even without slack, and with
    // a slack of 0.5 so do two that are 0.3 apart. The axes have length one, which keeps the slack
    // in metres.
    return maxA + slackM < minB || maxB + slackM < minA;
}
}  // namespace

bool rectsOverlap(const game::GroundRect& a, const game::GroundRect& b, float slackM) {
    const Corners ca = cornersOf(a), cb = cornersOf(b);
    for (const Corners* c : {&ca, &cb}) {
        for (const glm::vec2& axis : c->axes) {
            if (separated(ca, cb, axis, slackM)) return false;
        }
    }
    return true;
}

float headingOf(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // x is the first argument so that +z gives 0 and +x gives 90. The result lies between -180 and
    // 180: facing -x is -90, not 270.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

float groundDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace contentcheck
