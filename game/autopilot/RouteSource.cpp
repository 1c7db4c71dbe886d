#include "game/autopilot/RouteSource.h"

#include <glm/geometric.hpp>

namespace game {

namespace {
glm::vec2 groundPoint(const glm::vec3& p) { return {p.x, p.z}; }
}  // namespace

BayPlacement bayOf(const glm::vec3& finishPosition, const glm::quat& finishRotation) {
    BayPlacement bay;
    bay.centre = groundPoint(finishPosition);
    const glm::vec3 forward = finishRotation * glm::vec3{0.0f, 0.0f, 1.0f};
    const glm::vec2 axis{forward.x, forward.z};
    if (glm::length(axis) > 1e-3f) bay.axis = glm::normalize(axis);
    return bay;
}

namespace {
// Whether the route's last metres already run into the bay along its axis and end at its centre.
bool endsSquareInBay(const std::vector<glm::vec2>& points, const BayPlacement& bay) {
    if (points.size() < 2 || glm::distance(points.back(), bay.centre) > kBayEndToleranceM) return false;
    // Walk back over the last few metres: every run there must point along the axis.
    float covered = 0.0f;
    for (std::size_t i = points.size() - 1; i > 0 && covered < kSquareRunM; --i) {
        const glm::vec2 run = points[i] - points[i - 1];
        const float length = glm::length(run);
        if (length < 1e-3f) continue;
        if (glm::dot(run / length, bay.axis) < 0.98f) return false;
        covered += length;
    }
    return covered >= kSquareRunM;
}
}  // namespace

std::vector<glm::vec2> careerRoute(const Levels& level, glm::vec3 carStart, const BayPlacement& bay) {
    std::vector<glm::vec2> points{groundPoint(carStart)};
    for (const glm::vec3& p : level.route) points.push_back(groundPoint(p));
    if (!endsSquareInBay(points, bay)) {
        // The route's own last points near the bay give way to a square approach.
        while (points.size() > 1 && glm::distance(points.back(), bay.centre) < kBayApproachM + 1.0f) points.pop_back();
        points.push_back(bay.centre - bay.axis * kBayApproachM);
        points.push_back(bay.centre);
    }
    // A little beyond the centre, so the pursuit point never falls short of the bay.
    points.push_back(bay.centre + bay.axis * 6.0f);
    return points;
}

std::vector<glm::vec2> checkpointRoute(const CheckpointLevels& level, glm::vec3 carStart) {
    std::vector<glm::vec2> points{groundPoint(carStart)};
    if (level.route.size() >= 2) {
        for (const glm::vec3& p : level.route) points.push_back(groundPoint(p));
    } else {
        for (const Placement& cp : level.cpPositions) points.push_back(groundPoint(cp.position));
    }
    // Carry on past the last marker so the car drives through it.
    if (points.size() >= 2) {
        const glm::vec2 last = points.back();
        const glm::vec2 before = points[points.size() - 2];
        if (glm::distance(last, before) > 1e-3f) points.push_back(last + glm::normalize(last - before) * 15.0f);
    }
    return points;
}

}  // namespace game
