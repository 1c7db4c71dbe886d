#include "game/autopilot/PurePursuit.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Heading 0 faces +z (north), 90 faces +x (east): east is to the right of a car facing north.
struct SteerCase {
    const char* name;
    CarPose pose;
    glm::vec2 target;
    float sign;  // +1 right, -1 left, 0 straight
};

TEST(PurePursuit, SteersTowardsTheSideOfTheTarget) {
    const SteerCase cases[] = {
        {"north, target ahead", {{0, 0}, 0}, {0, 10}, 0},
        {"north, target ahead right", {{0, 0}, 0}, {3, 10}, +1},
        {"north, target ahead left", {{0, 0}, 0}, {-3, 10}, -1},
        {"east, target to the south-east", {{0, 0}, 90}, {10, -3}, +1},
        {"east, target to the north-east", {{0, 0}, 90}, {10, 3}, -1},
        {"south, target to the south-west", {{5, 5}, 180}, {2, -5}, +1},
        {"west, target to the north-west", {{0, 0}, -90}, {-10, 2}, +1},
    };
    const PursuitDef def;
    for (const SteerCase& c : cases) {
        const float steer = pursuitSteer(def, c.pose, c.target);
        if (c.sign == 0) {
            EXPECT_NEAR(steer, 0.0f, 1e-4f) << c.name;
        } else {
            EXPECT_GT(steer * c.sign, 0.05f) << c.name << ": " << steer;
        }
        EXPECT_LE(std::abs(steer), 1.0f) << c.name;
    }
}

TEST(PurePursuit, TargetBehindAsksForFullLockToItsSide) {
    const PursuitDef def;
    EXPECT_FLOAT_EQ(pursuitSteer(def, {{0, 0}, 0}, {2, -10}), 1.0f);
    EXPECT_FLOAT_EQ(pursuitSteer(def, {{0, 0}, 0}, {-2, -10}), -1.0f);
}

TEST(PurePursuit, SteerAngleMatchesTheArcThroughTheTarget) {
    // Rear axle at (0, -1.3) facing north; a target 5 m ahead and 5 m right of it lies on a
    // circle of radius 5: steer = atan(2.6 / 5) = 27.47 degrees of 35.
    PursuitDef def;
    const float steer = pursuitSteer(def, {{0, 0}, 0}, {5, 3.7f});
    EXPECT_NEAR(steer * def.maxSteerDegrees, 27.47f, 0.05f);
}

TEST(PurePursuit, PursuitPointFollowsTheBend) {
    // North 10 m, then east: 8 m along plus 4 m of reach ends 2 m into the eastward run.
    const RoutePath route({{0, 0}, {0, 10}, {10, 10}});
    const glm::vec2 p = pursuitPoint(route, 8.0f, 4.0f);
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f, 1e-4f);
    // And a car on the first run steers right into it.
    EXPECT_GT(pursuitSteer(PursuitDef{}, {{0, 8}, 0}, p), 0.3f);
}

TEST(PurePursuit, LookaheadGrowsWithSpeedWithinItsBounds) {
    const PursuitDef def;
    EXPECT_FLOAT_EQ(pursuitLookaheadM(def, 0.0f), def.minLookaheadM);
    EXPECT_FLOAT_EQ(pursuitLookaheadM(def, 10.0f), 3.5f + 5.5f);
    EXPECT_FLOAT_EQ(pursuitLookaheadM(def, -10.0f), 3.5f + 5.5f);
    EXPECT_FLOAT_EQ(pursuitLookaheadM(def, 100.0f), def.maxLookaheadM);
}

}  // namespace
}  // namespace game
