/*
 * Supplies the world and the known good level that the level tests start from. straightOnLevel
 * finds a lane by position with streetAt, follows its straight move into the next street, and
 * hands the plan to careerAlong, which builds the route and takes the start and bay from its ends.
 */
#include "LevelFixture.h"

#include <cmath>

namespace levelgentest {

using namespace levelgen;

const LevelWorld& downtown() {
    // Loaded on the first call. If loading throws, the static stays unset and the next call tries
    // again.
    static const std::unique_ptr<LevelWorld> world = [] {
        std::string error;
        auto w = loadLevelWorld(PARKLINE_CONTENT_DIR, "downtown", 0, error);
        if (!w) throw std::runtime_error(error);
        return w;
    }();
    return *world;
}

int streetAt(const LevelWorld& world, glm::vec3 p, float headingDegrees) {
    for (std::size_t i = 0; i < world.streets.size(); ++i) {
        const StreetLane& s = world.streets[i];
        // Splits the offset from the lane's start into a part along the lane and the rest across
        // it, which needs a direction of length one.
        const float along = glm::dot(p - s.start, s.direction);
        const float across = glm::length(p - s.start - s.direction * along);
        // The remainder wraps the difference into -180 to 180, so headings 359.5 and 0 count as
        // half a degree apart.
        if (across < 0.5f && along >= 0.0f && along <= s.lengthM && std::fabs(std::remainder(headingOf(s.direction) - headingDegrees, 360.0f)) < 1.0f)
            return static_cast<int>(i);
    }
    return -1;
}

LevelPlan careerAlong(const LevelWorld& world, const RoutePlan& plan) {
    LevelPlan level;
    level.detail = buildRoute(world, plan);
    level.route = level.detail.points;
    // An empty route has no front to read; the detail is still returned for the caller to inspect.
    if (level.route.empty()) return level;
    level.start = level.route.front();
    level.startHeadingDegrees = headingOf(level.detail.startDirection);
    level.bay = level.detail.end;
    level.bayHeadingDegrees = headingOf(level.detail.endDirection);
    return level;
}

LevelPlan straightOnLevel() {
    const LevelWorld& w = downtown();
    const int first = streetAt(w, {-138.0f, 0.0f, -110.0f}, 0.0f);
    RoutePlan plan;
    plan.streets = {first};
    for (const Move& m : w.streets[static_cast<std::size_t>(first)].moves)
        if (m.turn == Turn::Straight) plan.moves = {m};
    if (plan.moves.empty()) return {};
    plan.streets.push_back(plan.moves.front().to);
    // Positions in a plan are distances from the lane's start. Both lanes run along +z, so a lane
    // starting at z = -120 would put the start 10 m along.
    plan.startAtM = -110.0f - w.streets[static_cast<std::size_t>(first)].start.z;
    plan.endAtM = -35.0f - w.streets[static_cast<std::size_t>(plan.streets.back())].start.z;
    return careerAlong(w, plan);
}

bool mentions(const std::vector<std::string>& problems, const std::string& fragment) {
    for (const std::string& p : problems)
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace levelgentest
