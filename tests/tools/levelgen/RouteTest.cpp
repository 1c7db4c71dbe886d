#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "game/world/RoadQuery.h"

namespace levelgentest {
namespace {

using namespace levelgen;

float circumradius(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const float ab = glm::distance(a, b), bc = glm::distance(b, c), ca = glm::distance(c, a);
    const float cross = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
    return cross < 1e-6f ? 1e9f : ab * bc * ca / (2.0f * cross);
}

float tightest(const std::vector<glm::vec3>& points) {
    float r = 1e9f;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) r = std::min(r, circumradius(points[i - 1], points[i], points[i + 1]));
    return r;
}

// A route through one junction of each kind: the lane network's own links turn tighter than a
// car can (they are drawn for cars on rails), the route never does, and it ends on the lane it
// turned into.
TEST(Route, EachKindOfTurnIsDrivableAndEndsOnItsLane) {
    const LevelWorld& w = downtown();
    for (Turn kind : {Turn::Straight, Turn::Left, Turn::Right}) {
        const char* name = kind == Turn::Left ? "left" : kind == Turn::Right ? "right" : "straight";
        RoutePlan plan;
        for (std::size_t s = 0; s < w.streets.size() && plan.streets.empty(); ++s)
            for (const Move& m : w.streets[s].moves)
                if (m.turn == kind && plan.streets.empty()) {
                    plan.streets = {static_cast<int>(s), m.to};
                    plan.moves = {m};
                }
        ASSERT_FALSE(plan.streets.empty()) << name;
        const StreetLane& into = w.streets[static_cast<std::size_t>(plan.streets.back())];
        plan.endAtM = into.lengthM * 0.5f;
        LevelPlan level = careerAlong(w, plan);
        ASSERT_TRUE(level.detail.valid) << name;
        EXPECT_EQ(level.detail.turnCount, kind == Turn::Straight ? 0 : 1) << name;
        EXPECT_GE(tightest(level.route), kMinTurnRadiusM - 0.05f) << name;
        const auto link = w.lanes.lanes[static_cast<std::size_t>(plan.moves[0].link)].points;
        if (kind != Turn::Straight) EXPECT_LT(tightest(link), kMinTurnRadiusM) << name << ": the link is tighter";
        EXPECT_LT(glm::distance(level.route.back(), into.start + into.direction * plan.endAtM), 1e-3f) << name;
        const auto problems = checkLevel(w, level);
        EXPECT_TRUE(problems.empty()) << name << ": " << (problems.empty() ? "" : problems.front());
    }
}

// Two turns on one short street leave no room to straighten out: the route says so instead of
// drawing a knot.
TEST(Route, TurnsThatOverlapOnAStreetMakeNoRoute) {
    const LevelWorld& w = downtown();
    RoutePlan plan;
    const int first = streetAt(w, {-138.0f, 0.0f, -110.0f}, 0.0f);
    ASSERT_GE(first, 0);
    for (const Move& m : w.streets[static_cast<std::size_t>(first)].moves)
        if (m.turn == Turn::Right) plan.moves = {m};
    ASSERT_EQ(plan.moves.size(), 1u);
    plan.streets = {first, plan.moves[0].to};
    plan.startAtM = 58.0f;  // past where the turn has to begin
    plan.endAtM = 30.0f;
    EXPECT_FALSE(buildRoute(w, plan).valid);
}

// A bay in a car-park aisle: the route turns off the street into the aisle and stops in it.
TEST(Route, ACarParkBayIsReachedByTurningIntoTheAisle) {
    const LevelWorld& w = downtown();
    ASSERT_FALSE(w.aisles.empty());
    const Aisle& aisle = w.aisles.front();
    // The lane beside the car park's west side, heading north.
    int street = -1;
    for (std::size_t s = 0; s < w.streets.size() && street < 0; ++s) {
        const StreetLane& l = w.streets[s];
        if (l.direction.z > 0.9f && l.start.x < aisle.lotMin.x && l.start.x > aisle.lotMin.x - 4.0f && l.start.z < aisle.z &&
            l.start.z + l.lengthM > aisle.z)
            street = static_cast<int>(s);
    }
    ASSERT_GE(street, 0);
    RoutePlan plan;
    plan.streets = {street};
    plan.aisle = &aisle;
    plan.aisleFromLow = true;
    const LevelPlan level = careerAlong(w, plan);
    ASSERT_TRUE(level.detail.valid);
    EXPECT_EQ(level.detail.turns.back().turn, Turn::Right);
    EXPECT_TRUE(level.detail.turns.back().intoCarPark);
    EXPECT_NEAR(level.bay.z, aisle.z, 1e-3f);
    EXPECT_GT(level.bay.x, aisle.lotMin.x + kBayLengthM);
    EXPECT_NEAR(level.bayHeadingDegrees, 90.0f, 1e-3f);
    EXPECT_GE(tightest(level.route), kMinTurnRadiusM - 0.05f);
    const auto problems = checkLevel(w, level);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

}  // namespace
}  // namespace levelgentest
