#include "game/autopilot/RouteSource.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"

namespace game {
namespace {

TEST(RouteSource, CareerRouteEndsSquareIntoTheBay) {
    struct Case {
        const char* name;
        float bayHeading;
        std::vector<glm::vec3> levelRoute;
    } cases[] = {
        {"no route, bay facing north", 0.0f, {}},
        {"route into a bay facing east", 90.0f, {{0, 0, 20}, {10, 0, 40}, {38, 0, 40}, {39, 0, 40}}},
    };
    for (const Case& c : cases) {
        Levels level;
        level.route = c.levelRoute;
        const glm::vec3 finish{40, 0, 40};
        const BayPlacement bay = bayOf(finish, engine::Transform::fromEulerDegrees({0, c.bayHeading, 0}));
        const std::vector<glm::vec2> points = careerRoute(level, {0, 0, 0}, bay);
        ASSERT_GE(points.size(), 3u) << c.name;
        EXPECT_EQ(points.front(), glm::vec2(0, 0)) << c.name;
        // The last two runs lie along the bay's axis and pass through its centre.
        const glm::vec2 approach = points[points.size() - 3];
        const glm::vec2 centre = points[points.size() - 2];
        EXPECT_NEAR(glm::distance(centre, glm::vec2(40, 40)), 0.0f, 1e-4f) << c.name;
        const glm::vec2 run = glm::normalize(centre - approach);
        EXPECT_NEAR(glm::dot(run, bay.axis), 1.0f, 1e-4f) << c.name;
        EXPECT_NEAR(glm::distance(approach, centre), kBayApproachM, 1e-3f) << c.name;
        // No level point is kept inside the approach, where it would bend the straight run.
        for (std::size_t i = 1; i + 3 < points.size(); ++i)
            EXPECT_GT(glm::distance(points[i], centre), kBayApproachM) << c.name;
    }
}

TEST(RouteSource, CareerRouteThatEndsSquareIsKept) {
    Levels level;
    // Round a corner, then 6 m east into a bay facing east at (40, 40).
    level.route = {{30, 0, 30}, {32, 0, 38}, {34, 0, 40}, {37, 0, 40}, {40, 0, 40}};
    const BayPlacement bay = bayOf({40, 0, 40}, engine::Transform::fromEulerDegrees({0, 90, 0}));
    const std::vector<glm::vec2> points = careerRoute(level, {30, 0, 0}, bay);
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points[3], glm::vec2(34, 40));  // the level's own approach, not a made one
    EXPECT_EQ(points[5], glm::vec2(40, 40));
    EXPECT_NEAR(points[6].x, 46.0f, 1e-4f);
    EXPECT_NEAR(points[6].y, 40.0f, 1e-4f);
}

TEST(RouteSource, CheckpointRouteWithoutItsOwnPassesTheMarkersInOrder) {
    CheckpointLevels level;
    level.cpPositions = {{{10, 0, 0}}, {{20, 0, 0}}, {{30, 0, 5}}};
    const std::vector<glm::vec2> points = checkpointRoute(level, {0, 0, 0});
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[1], glm::vec2(10, 0));
    EXPECT_EQ(points[3], glm::vec2(30, 5));
    // It carries on beyond the last marker in the last run's direction.
    EXPECT_GT(points[4].x, 30.0f);
}

}  // namespace
}  // namespace game
