/*
 * Holds checkLevel to account from both sides: a sound level must give no problems, and a level or
 * world with one thing spoilt must give a problem naming that fault. The spoilt cases are tables
 * of a change and an expected message fragment, run in a loop that starts from a fresh level each
 * time, so one case cannot affect the next. A case passes when mentions finds the fragment in at
 * least one problem, so further problems from the same change do not fail it. The problem list is
 * printed through listed when a check fails.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LevelFixture.h"

namespace levelgentest {
namespace {

using namespace levelgen;

std::string listed(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += "\n  " + p;
    return out.empty() ? "\n  (none)" : out;
}

TEST(LevelChecks, TheFirstLevelPassesEveryCheck) {
    const LevelPlan level = straightOnLevel();
    // The fixture returns a level with an empty route when it finds no straight move, so this
    // stops the test before the other values are compared.
    ASSERT_FALSE(level.route.empty());
    EXPECT_EQ(level.detail.lights, 1);
    EXPECT_NEAR(level.start.z, -110.0f, 1e-3f);
    EXPECT_NEAR(level.bay.z, -35.0f, 1e-3f);
    const auto problems = checkLevel(downtown(), level);
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

// Each case spoils the good level in one way; the checks must name that fault.
TEST(LevelChecks, ASpoiltLevelIsRejectedForItsFault) {
    struct Case {
        const char* fault;
        std::function<void(LevelPlan&)> spoil;
        const char* expected;
    };
    // Pattern for the level-car cases, which copy it and change only positionM. The lambdas
    // capture it by reference, so it has to be declared before the table and outlive it.
    const PlacedCar car{0, {0.0f, 0.0f, 0.0f}, 0.0f, {1.8f, 4.4f}};
    const Case cases[] = {
        {"start on the pavement", [](LevelPlan& l) { l.start = {-134.5f, 0.0f, -110.0f}; }, "the start is off the road"},
        {"start across the street", [](LevelPlan& l) { l.startHeadingDegrees = 90.0f; }, "the start faces across the road"},
        {"route through a building",
         [](LevelPlan& l) {
             // Shifts points 5 to 11 sideways by 12 m and leaves both ends alone, so the start and
             // the bay still match the route. The indexes need a route of at least 12 points.
             for (std::size_t i = 5; i < 12; ++i) l.route[i].x += 12.0f;
         },
         "the route leaves the road"},
        {"route along the kerb",
         [](LevelPlan& l) {
             // Moves the whole line from x = -138 to -136.5. Its shape and point spacing stay the
             // same; only its place on the road changes.
             for (glm::vec3& p : l.route) p.x += 1.5f;
         },
         "the route passes an off-road sensor"},
        {"route jinking across the lane", [](LevelPlan& l) { l.route[8].x -= 1.5f; }, "the route turns on a radius"},
        {"route points too far apart",
         [](LevelPlan& l) {
             std::vector<glm::vec3> sparse;
             // Keeps points 0, 2, 4 and so on, which doubles the spacing. The expected text is
             // only "m apart" so that the measured distance need not be spelt out here.
             for (std::size_t i = 0; i < l.route.size(); i += 2) sparse.push_back(l.route[i]);
             l.route = sparse;
         },
         "m apart"},
        {"level car in the bay",
         [&](LevelPlan& l) {
             l.cars = {car};
             l.cars[0].positionM = l.bay;
         },
         "blocks the bay"},
        {"level car short of the bay in its lane",
         [&](LevelPlan& l) {
             l.cars = {car};
             // The bay is at z = -35, so the car stands at z = -47 on the route's own line, short
             // of the bay rather than in it.
             l.cars[0].positionM = l.bay - glm::vec3(0.0f, 0.0f, 12.0f);
         },
         "blocks the way into the bay"},
        {"level car in the other lane",
         [&](LevelPlan& l) {
             l.cars = {car};
             l.cars[0].positionM = {-142.0f, 0.0f, -50.0f};
         },
         "stands in traffic lane"},
        {"level car on a building",
         [&](LevelPlan& l) {
             l.cars = {car};
             l.cars[0].positionM = {-120.0f, 0.0f, -90.0f};
         },
         "stands on an obstacle"},
        {"bay on the far pavement", [](LevelPlan& l) { l.bay.x -= 7.5f; }, "the bay reaches off the road"},
        {"bay past the end of the route", [](LevelPlan& l) { l.bay.z += 10.0f; }, "the route does not end in the bay"},
    };
    for (const Case& c : cases) {
        LevelPlan level = straightOnLevel();
        c.spoil(level);
        const auto problems = checkLevel(downtown(), level);
        EXPECT_TRUE(mentions(problems, c.expected)) << c.fault << ": expected \"" << c.expected << "\" among" << listed(problems);
    }
}

TEST(LevelChecks, AnObstacleOnTheRoadAndAnUncoveredEdgeAreFaultsOfTheWorld) {
    const LevelPlan level = straightOnLevel();
    // downtown() is one const world shared by the tests, so the obstacle goes into a copy.
    LevelWorld blocked = downtown();
    // Centred on the route's line, x = -138, between the start at z = -110 and the bay at z = -35.
    blocked.obstacles.push_back({{-138.0f, 0.5f, -60.0f}, {1.0f, 1.0f, 1.0f}, 0.0f});
    EXPECT_TRUE(mentions(checkLevel(blocked, level), "the route runs into an obstacle"));

    LevelWorld bare = downtown();
    bare.offRoad.clear();
    EXPECT_TRUE(mentions(checkLevel(bare, level), "no off-road sensor covers the road edge"));
}

TEST(LevelChecks, CheckpointsMustLieOnTheRouteInOrderWithTimeToDriveIt) {
    LevelPlan good = straightOnLevel();
    good.career = false;
    // careerAlong sets neither a time nor checkpoints, so both are given here. The drive from z =
    // -110 to -35 is 75 m, and 30 seconds allow for an average of 2.5 m/s.
    good.levelTimeSeconds = 30.0f;
    good.checkpoints = {good.route[5], good.route[15], good.route.back()};
    EXPECT_TRUE(checkLevel(downtown(), good).empty()) << listed(checkLevel(downtown(), good));

    struct Case {
        const char* fault;
        std::function<void(LevelPlan&)> spoil;
        const char* expected;
    };
    // Checkpoints are numbered from zero in the messages: moving checkpoints[2] must be reported
    // as "checkpoint 2".
    const Case cases[] = {
        {"none", [](LevelPlan& l) { l.checkpoints.clear(); }, "no checkpoints"},
        {"out of order", [](LevelPlan& l) { std::swap(l.checkpoints[0], l.checkpoints[1]); }, "in order"},
        {"beside the route", [](LevelPlan& l) { l.checkpoints[1].x -= 4.0f; }, "does not pass checkpoint 1"},
        {"off the road", [](LevelPlan& l) { l.checkpoints[2].x -= 7.5f; }, "checkpoint 2 is off the road"},
        {"no time", [](LevelPlan& l) { l.levelTimeSeconds = 0.0f; }, "no time"},
    };
    for (const Case& c : cases) {
        LevelPlan level = good;
        c.spoil(level);
        const auto problems = checkLevel(downtown(), level);
        EXPECT_TRUE(mentions(problems, c.expected)) << c.fault << ": expected \"" << c.expected << "\" among" << listed(problems);
    }
}

}  // namespace
}  // namespace levelgentest
