#include "game/autopilot/RoutePath.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RoutePath, DropsDamagedAndRepeatedPoints) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const RoutePath route({{0, 0}, {0, 0}, {nan, 1}, {0, inf}, {0, 10}, {0, 10.001f}, {5, 10}});
    ASSERT_EQ(route.points().size(), 3u);
    EXPECT_FLOAT_EQ(route.lengthM(), 15.0f);
}

TEST(RoutePath, FewerThanTwoPointsIsNotUsable) {
    EXPECT_FALSE(RoutePath(std::vector<glm::vec2>{}).usable());
    EXPECT_FALSE(RoutePath({{1, 1}, {1, 1}}).usable());
    EXPECT_EQ(RoutePath(std::vector<glm::vec2>{}).project({3, 3}), 0.0f);
}

TEST(RoutePath, ProjectsOntoTheNearestRunAndBeyondTheEnd) {
    const RoutePath route({{0, 0}, {0, 10}, {10, 10}});
    struct Case {
        glm::vec2 p;
        float distance;
        float side;  // right of travel positive
    } cases[] = {
        {{1, 5}, 5.0f, 1.0f},      // right of the northward run
        {{-1, 5}, 5.0f, -1.0f},
        {{5, 9}, 15.0f, 1.0f},     // south of the eastward run is its right
        {{5, 11}, 15.0f, -1.0f},
        {{14, 10}, 24.0f, 0.0f},   // past the end: measured on along the last run
    };
    for (const Case& c : cases) {
        const float s = route.project(c.p);
        EXPECT_NEAR(s, c.distance, 1e-4f) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(route.sideOffset(c.p, s), c.side, 1e-4f) << c.p.x << "," << c.p.y;
    }
}

TEST(RoutePath, WindowKeepsALoopInOrder) {
    // A route that comes back past its start: the window keeps the second pass.
    const RoutePath route({{0, 0}, {0, 20}, {2, 20}, {2, 0}});
    EXPECT_NEAR(route.project({0.9f, 5}), 5.0f, 1e-3f);
    EXPECT_NEAR(route.project({0.9f, 5}, 30.0f, 5.0f, 20.0f), 37.0f, 1e-3f);
}

TEST(RoutePath, PassesNearFindsEveryPassInOrder) {
    // North along x = 0, across to x = 2 and back south: (1, 5) is passed twice, (0.5, 19.9)
    // once on a stretch that turns the corner (one place, not one per run).
    const RoutePath route({{0, 0}, {0, 20}, {2, 20}, {2, 0}});
    const std::vector<float> twice = route.passesNear({1, 5}, 1.5f);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_NEAR(twice[0], 5.0f, 1e-4f);
    EXPECT_NEAR(twice[1], 37.0f, 1e-4f);
    EXPECT_EQ(route.passesNear({0.5f, 19.9f}, 1.0f).size(), 1u);
    EXPECT_TRUE(route.passesNear({10, 5}, 1.5f).empty());
}

TEST(RoutePath, CurvatureIsZeroOnStraightsAndAngleOverSpanAtCorners) {
    const RoutePath route({{0, 0}, {0, 10}, {10, 10}});
    EXPECT_FLOAT_EQ(route.curvatureAt(3.0f, 4.0f), 0.0f);
    EXPECT_NEAR(route.curvatureAt(10.0f, 4.0f), 1.5707963f / 4.0f, 1e-4f);
}

}  // namespace
}  // namespace game
