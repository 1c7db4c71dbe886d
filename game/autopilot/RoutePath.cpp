/*
 * Keeps a line as points with a parallel list of running arc lengths, so a distance can be turned
 * into a run and a place on it. The constructor fills both lists in step and keeps neighbouring
 * points apart, which lets the queries divide by a run's length and normalize its direction. The
 * queries change nothing, and with fewer than two points they fall back to fixed results instead
 * of indexing.
 */
#include "game/autopilot/RoutePath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace game {

namespace {
constexpr float kSamePointM = 0.01f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

glm::vec2 headingForward(float headingDegrees) {
    return {std::sin(headingDegrees * kDegrees), std::cos(headingDegrees * kDegrees)};
}

// Heading 0 gives +x and heading 90 gives -z.
glm::vec2 headingRight(float headingDegrees) {
    return {std::cos(headingDegrees * kDegrees), -std::sin(headingDegrees * kDegrees)};
}

RoutePath::RoutePath(const std::vector<glm::vec2>& points) {
    for (const glm::vec2& p : points) {
        if (static_cast<int>(points_.size()) >= kMaxPoints) break;
        // The size bound also keeps the squared terms in the distance sums well inside float
        // range.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f) continue;
        // Measured from the last point kept, not the last one given, so a string of tiny steps
        // still adds a point once it has moved far enough.
        if (!points_.empty() && glm::distance(points_.back(), p) < kSamePointM) continue;
        // The length goes in before the point, because it needs points_.back() to be the previous
        // point still.
        cumulative_.push_back(points_.empty() ? 0.0f : cumulative_.back() + glm::distance(points_.back(), p));
        points_.push_back(p);
    }
}

int RoutePath::segmentAt(float distanceM) const {
    // The segment i runs from points_[i] to points_[i + 1].
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distanceM);
    // With lengths 0, 5 and 12, distance 5 gives run 1, since a distance on a joint belongs to the
    // run starting there. Distance 20 gives 2, clamped to 1. At least two points are required, or
    // the clamp's bounds would be reversed.
    int index = static_cast<int>(it - cumulative_.begin()) - 1;
    return std::clamp(index, 0, static_cast<int>(points_.size()) - 2);
}

glm::vec2 RoutePath::pointAt(float distanceM) const {
    if (points_.empty()) return {0.0f, 0.0f};
    if (!usable()) return points_.front();
    distanceM = std::max(distanceM, 0.0f);
    const int i = segmentAt(distanceM);
    // Past the end the last run's direction is simply multiplied further: with lengths 0, 5 and
    // 12, distance 20 lies 15 m from the second point.
    return points_[i] + directionAt(distanceM) * (distanceM - cumulative_[i]);
}

glm::vec2 RoutePath::directionAt(float distanceM) const {
    if (!usable()) return {0.0f, 1.0f};
    const int i = segmentAt(distanceM);
    return glm::normalize(points_[i + 1] - points_[i]);
}

float RoutePath::project(glm::vec2 p, float fromM, float backM, float aheadM) const {
    if (!usable()) return 0.0f;
    // A negative backM or aheadM counts as zero, so the window always contains fromM unless that
    // is itself negative.
    const float lo = std::max(0.0f, fromM - std::max(backM, 0.0f));
    const float hi = fromM + std::max(aheadM, 0.0f);
    float best = lo;
    float bestDistance = -1.0f;
    const int last = static_cast<int>(points_.size()) - 2;
    for (int i = segmentAt(lo); i <= last && cumulative_[i] <= hi; ++i) {
        const glm::vec2 a = points_[i];
        const float runM = cumulative_[i + 1] - cumulative_[i];
        const glm::vec2 dir = (points_[i + 1] - a) / runM;
        // The last run reaches on past the end so that a car beyond the last point still
        // measures how far it has gone.
        const float maxAlong = i == last ? std::max(runM, hi - cumulative_[i]) : runM;
        float along = std::clamp(glm::dot(p - a, dir), 0.0f, maxAlong);
        // The second clamp holds the result inside the window when a run sticks out of it: beside
        // 15 m on a run from 0 to 20, a window of 4 to 10 gives 10.
        along = std::clamp(cumulative_[i] + along, lo, std::max(lo, hi)) - cumulative_[i];
        const float d = glm::distance(a + dir * along, p);
        // Strictly nearer, so of two equally near places the earlier one wins.
        if (bestDistance < 0.0f || d < bestDistance) {
            bestDistance = d;
            best = cumulative_[i] + along;
        }
    }
    return best;
}

// Walks the runs in order with one open candidate. A stretch is closed only by a whole run that
// stays farther away than withinM.
std::vector<float> RoutePath::passesNear(glm::vec2 p, float withinM) const {
    std::vector<float> out;
    if (!usable()) return out;
    float bestInStretch = -1.0f;
    float bestDistance = 0.0f;
    for (int i = 0; i + 1 < static_cast<int>(points_.size()); ++i) {
        const glm::vec2 a = points_[i];
        const float runM = cumulative_[i + 1] - cumulative_[i];
        const glm::vec2 dir = (points_[i + 1] - a) / runM;
        const float along = std::clamp(glm::dot(p - a, dir), 0.0f, runM);
        const float d = glm::distance(a + dir * along, p);
        if (d <= withinM) {
            // Within one close stretch keep the nearest place only.
            if (bestInStretch < 0.0f || d < bestDistance) {
                bestInStretch = cumulative_[i] + along;
                bestDistance = d;
            }
        } else if (bestInStretch >= 0.0f) {
            out.push_back(bestInStretch);
            bestInStretch = -1.0f;
        }
    }
    // The line may end while still close, leaving a candidate to hand over.
    if (bestInStretch >= 0.0f) out.push_back(bestInStretch);
    return out;
}

float RoutePath::sideOffset(glm::vec2 p, float distanceM) const {
    // Travel direction d, right of it r = (d.y, -d.x) on the (x, z) plane.
    const glm::vec2 d = directionAt(distanceM);
    return glm::dot(p - pointAt(distanceM), glm::vec2{d.y, -d.x});
}

float RoutePath::curvatureAt(float distanceM, float spanM) const {
    if (!usable() || spanM <= 0.0f) return 0.0f;
    const glm::vec2 before = directionAt(std::max(0.0f, distanceM - spanM * 0.5f));
    const glm::vec2 after = directionAt(std::min(lengthM(), distanceM + spanM * 0.5f));
    // A right-angle corner inside a 6 m span gives 1.571 / 6 = 0.26 radians per metre. Near the
    // ends the samples are clamped but the divisor stays the full span.
    const float turn = std::fabs(std::atan2(cross(before, after), glm::dot(before, after)));
    return turn / spanM;
}

}  // namespace game
