#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace game {

// A driving line on the ground plane: points (x, z) in metres joined by straight runs, measured
// by arc length from the first point. Route data comes from level files, so the constructor
// drops points that are not finite or repeat the previous one, and keeps at most kMaxPoints.
class RoutePath {
public:
    static constexpr int kMaxPoints = 4096;

    RoutePath() = default;
    explicit RoutePath(const std::vector<glm::vec2>& points);

    bool usable() const { return points_.size() >= 2; }
    float lengthM() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    const std::vector<glm::vec2>& points() const { return points_; }

    // Clamped to the ends; beyond the last point the line carries straight on along the last
    // run, so a stop point past the end still has a place.
    glm::vec2 pointAt(float distanceM) const;
    // Unit direction of travel at that distance.
    glm::vec2 directionAt(float distanceM) const;
    // The arc length of the point of the line nearest `p`, looked for only between
    // `fromM - backM` and `fromM + aheadM`, so a line that passes the same place twice is
    // followed in order.
    float project(glm::vec2 p, float fromM, float backM, float aheadM) const;
    // Over the whole line, and on past its end.
    float project(glm::vec2 p) const { return project(p, 0.0f, 0.0f, lengthM() + 1e4f); }
    // Every place where the line passes within `withinM` of `p`, as arc lengths in driving
    // order: one for each stretch of the line that comes that close (a route may pass the same
    // junction twice, in different directions).
    std::vector<float> passesNear(glm::vec2 p, float withinM) const;
    // Signed distance of `p` from the line at `distanceM`: positive to the right of travel.
    float sideOffset(glm::vec2 p, float distanceM) const;
    // How sharply the line turns around `distanceM`: heading change over the span, radians
    // per metre (always >= 0).
    float curvatureAt(float distanceM, float spanM = 3.0f) const;

private:
    int segmentAt(float distanceM) const;

    std::vector<glm::vec2> points_;
    std::vector<float> cumulative_;
};

// Heading in degrees (0 faces +z, 90 faces +x) as a unit vector on the ground plane, and the
// direction to its right.
glm::vec2 headingForward(float headingDegrees);
glm::vec2 headingRight(float headingDegrees);

}  // namespace game
