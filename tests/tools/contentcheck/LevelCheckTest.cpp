/*
 * Runs the checks of career levels, checkpoint levels and mode starts against a small town built
 * in code. Helpers make a level that passes, and each table case then changes one thing in it and
 * names the single problem that must follow, or none. Since exactly one problem is allowed, a case
 * that moves a start, bay or marker often clears or moves the route too, or the route would fail
 * as well. The remaining tests cover required routes, levels shared out over several worlds, and
 * roads that meet at an angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tools/contentcheck/LevelCheck.h"

namespace contentcheck {
namespace {

// A small town: a north-south street (x -3.5..3.5, z -30..30), a junction north of it, an
// east-west street from the junction, a building beside the first street, and a street on an
// island that no road reaches.
game::WorldAsset town() {
    game::WorldAsset world;
    world.name = "town";
    // Each area is a rectangle (centre, full size, turn) and then the heading of its road. The
    // junction has -1 and accepts a car facing any way. The east street is an unturned rectangle,
    // long in x, so its heading of 90 is given separately. Neighbours only share an edge, at z 30
    // and near x 3.5, and that is enough to drive from one to the next.
    world.roadAreas = {
        {{{0.0f, 0.0f}, {7.0f, 60.0f}, 0.0f}, 0.0f},
        {{{0.0f, 34.0f}, {7.0f, 8.0f}, 0.0f}, -1.0f},
        {{{20.0f, 34.0f}, {33.0f, 7.0f}, 0.0f}, 90.0f},
        {{{100.0f, 0.0f}, {7.0f, 40.0f}, 0.0f}, 0.0f},
    };
    game::Building house;
    house.footprint = {{8.6f, 0.0f}, {10.0f, 10.0f}, 0.0f};  // its west wall at x 3.6
    world.buildings = {house};
    return world;
}

// Places at ground level, turned about the vertical axis: heading 0 faces +z and 90 faces +x.
game::Placement place(float x, float z, float headingDegrees = 0.0f) {
    return {{x, 0.0f, z}, engine::Transform::fromEulerDegrees({0.0f, headingDegrees, 0.0f})};
}

// A parked car covers 1.8 x 4.4 m around its placement.
std::vector<game::GroundRect> parkedCar(int, const game::Placement& at) {
    // The heading is recovered from the direction the car faces, so the rectangle turns with the
    // car: at heading 90 its 4.4 m lie along x.
    const glm::vec3 f = at.rotation * glm::vec3(0, 0, 1);
    return {{{at.position.x, at.position.z}, {1.8f, 4.4f}, glm::degrees(std::atan2(f.x, f.z))}};
}

// The setting holds plain pointers to the worlds, so these must outlive the check. Without
// footprints the function stays empty, which suits the tests here that park no cars.
LevelSetting on(std::vector<const game::WorldAsset*> maps,
               std::function<std::vector<game::GroundRect>(int, const game::Placement&)> footprints = {}) {
    LevelSetting setting;
    setting.maps = std::move(maps);
    setting.carFootprints = std::move(footprints);
    return setting;
}

// Start at the south end facing north, the bay 40 m on in the same street.
game::Levels straightLevel() {
    game::Levels level;
    level.carPosition = place(0.0f, -20.0f);
    level.finishPos = place(0.0f, 20.0f);
    // The first point lies 1 m ahead of the car, near enough to count as starting there, and the
    // last one in the middle of the bay.
    level.route = {{0, 0, -19}, {0, 0, 0}, {0, 0, 20}};
    return level;
}

struct CareerCase {
    const char* name;
    // Receives the world as well, so that a case can add obstacles to it.
    std::function<void(game::Levels&, game::WorldAsset&)> change;
    const char* expected;  // a text of the one problem, or nullptr for none
};

// The bay is 2.6 m wide, reaching 1.3 m to each side. A parked car 1.8 m wide at x 2.2 has its
// side at 2.2 - 0.9 = 1.3 and only touches the line, which is allowed. Turned by 90 at x 2.6 it
// reaches 2.6 - 2.2 = 0.4 and lies in the bay. A start may face either way along the street, and
// 9.5 degrees off is still accepted.
TEST(CareerLevelCheck, EachBrokenLevelGivesItsProblem) {
    const std::vector<CareerCase> cases = {
        {"as made", [](game::Levels&, game::WorldAsset&) {}, nullptr},
        {"start off the road", [](game::Levels& l, game::WorldAsset&) {
             l.carPosition = place(-10.0f, -20.0f);
             // The old route begins at x 0, 10 m from the new start, and would add a second
             // problem.
             l.route.clear();
         },
         "the car start at (-10.0, 0.0, -20.0) is off the road of town"},
        {"start across the street", [](game::Levels& l, game::WorldAsset&) { l.carPosition = place(0.0f, -20.0f, 90.0f); },
         "the car start at (0.0, 0.0, -20.0) faces 90, across the road of town"},
        {"start facing back along the street", [](game::Levels& l, game::WorldAsset&) { l.carPosition = place(0.0f, -20.0f, 180.0f); },
         nullptr},
        {"start just inside the heading tolerance", [](game::Levels& l, game::WorldAsset&) { l.carPosition = place(0.0f, -20.0f, 9.5f); },
         nullptr},
        {"finish off the road", [](game::Levels& l, game::WorldAsset&) {
             l.finishPos = place(-8.0f, 20.0f);
             l.route.clear();
         }, "the finish at (-8.0, 0.0, 20.0) is off the road of town"},
        {"bay reaching into the building", [](game::Levels& l, game::WorldAsset&) {
             l.finishPos = place(2.5f, 0.0f);  // its east line at x 3.8, the wall at 3.6
             // The route follows the bay, so that the building is the only thing wrong.
             l.route.back() = {2.5f, 0, 0};
         }, "the bay overlaps a solid obstacle of town at (8.6, 0.0), 10.0 x 10.0 m"},
        {"bay on a lamp post", [](game::Levels& l, game::WorldAsset& w) {
             game::Prop lamp;
             lamp.kind = game::PropKind::Lamp;
             lamp.positionM = {1.0f, 0.0f, 20.0f};
             w.props.push_back(lamp);
             (void)l;
         }, "the bay overlaps a solid obstacle of town at (1.0, 20.0)"},
        {"bay over a parked car", [](game::Levels& l, game::WorldAsset&) { l.levelCars = {{0, place(0.0f, 22.0f)}}; },
         "the bay overlaps parked car 0 at (0.0, 0.0, 22.0)"},
        {"parked car touching the bay's side line", [](game::Levels& l, game::WorldAsset&) { l.levelCars = {{0, place(2.2f, 20.0f)}}; },
         nullptr},
        {"parked car turned into the bay", [](game::Levels& l, game::WorldAsset&) { l.levelCars = {{0, place(2.6f, 20.0f, 90.0f)}}; },
         "the bay overlaps parked car 0"},
        {"level car of a template that does not exist", [](game::Levels& l, game::WorldAsset&) { l.levelCars = {{3, place(-2.0f, 0.0f)}}; },
         "level car 0 names car template 3 of 1"},
        {"route point off the road", [](game::Levels& l, game::WorldAsset&) { l.route[1] = {-6, 0, 0}; },
         "route point 1 at (-6.0, 0.0, 0.0) is off the road"},
        {"route starting away from the car", [](game::Levels& l, game::WorldAsset&) { l.route.front() = {0, 0, -10}; },
         "the route starts at (0.0, 0.0, -10.0), away from the car start (0.0, 0.0, -20.0)"},
        {"route ending short of the bay", [](game::Levels& l, game::WorldAsset&) { l.route.back() = {0, 0, 16}; },
         "the route ends at (0.0, 0.0, 16.0), outside the bay at (0.0, 0.0, 20.0)"},
        {"no route", [](game::Levels& l, game::WorldAsset&) { l.route.clear(); }, nullptr},
    };
    for (const CareerCase& c : cases) {
        // A fresh world for each case, because a change may add props that would otherwise stay
        // for the cases after it.
        game::WorldAsset world = town();
        game::LevelData levels;
        // One car template, so index 0 is valid and index 3 is reported as 3 of 1.
        levels.levelCars.resize(1);
        levels.levels = {straightLevel()};
        c.change(levels.levels[0], world);
        const Problems problems = checkCareerLevels(levels, on({&world}, parkedCar));
        if (!c.expected) {
            // The message is put together only when the expectation fails, that is when there is a
            // problem, so front() is not called on an empty list.
            EXPECT_TRUE(problems.empty()) << c.name << ": " << describe(problems.front());
            continue;
        }
        // Here the failure may also mean no problems at all, so the list is tested before front()
        // is used.
        ASSERT_EQ(problems.size(), 1u) << c.name << (problems.empty() ? "" : ": " + describe(problems.front()));
        EXPECT_EQ(problems[0].where, "career 1") << c.name;
        EXPECT_NE(problems[0].what.find(c.expected), std::string::npos) << c.name << ": " << problems[0].what;
    }
}

TEST(CareerLevelCheck, ARouteIsRequiredOnlyWhenAsked) {
    const game::WorldAsset world = town();
    game::LevelData levels;
    levels.levels = {straightLevel()};
    levels.levels[0].route.clear();
    EXPECT_TRUE(checkCareerLevels(levels, on({&world})).empty());
    // The same level passed a line earlier: only the option turns a missing route into a problem.
    const Problems problems = checkCareerLevels(levels, on({&world}), {.requireRoutes = true});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(describe(problems[0]), "career 1: has no route");
}

TEST(CareerLevelCheck, LevelsMeetTheirWorldsInTurn) {
    // The second world has the street moved 200 m east: level 2 (and 4) must be checked there.
    const game::WorldAsset first = town();
    game::WorldAsset second = town();
    second.name = "east";
    second.roadAreas = {{{{200.0f, 0.0f}, {7.0f, 60.0f}, 0.0f}, 0.0f}};
    second.buildings.clear();
    game::LevelData levels;
    for (int k = 0; k < 4; ++k) {
        game::Levels level = straightLevel();
        // Worlds are handed out in turn, level k (from 0) to world k % 2, so the odd ones are
        // moved onto the street at x 200.
        if (k % 2 == 1) {
            level.carPosition.position.x = level.finishPos.position.x = 200.0f;
            for (auto& p : level.route) p.x = 200.0f;
        }
        levels.levels.push_back(level);
    }
    EXPECT_TRUE(checkCareerLevels(levels, on({&first, &second})).empty());
    // One world for all four: the levels meant for the second world fail on the first.
    const Problems problems = checkCareerLevels(levels, on({&first}));
    std::vector<std::string> where;
    for (const Problem& p : problems) {
        // Levels 2 and 4 may also fail for their bay or route, so only the problems that begin
        // with the car start are collected, one for each level.
        if (p.what.find("the car start") == 0) where.push_back(p.where);
    }
    EXPECT_EQ(where, (std::vector<std::string>{"career 2", "career 4"}));
}

game::CheckpointLevels roundTheCorner() {
    game::CheckpointLevels level;
    level.levelTime = 30.0f;
    level.carPosition = place(0.0f, -20.0f);
    level.cpPositions = {place(0.0f, 0.0f), place(0.0f, 34.0f), place(20.0f, 34.0f)};
    // Gives 18 points from z -19 to 32, then 7 from x 2 to 20, ending on the last marker. The
    // length is 51 m, 2.8 m across the corner and 18 m, the 72 m that the time cases count on.
    for (float z = -19.0f; z <= 34.0f; z += 3.0f) level.route.push_back({0, 0, z});
    for (float x = 2.0f; x <= 21.0f; x += 3.0f) level.route.push_back({x, 0, 34});
    return level;
}

struct CheckpointCase {
    const char* name;
    // Receives only the level, since all cases share one unchanged world.
    std::function<void(game::CheckpointLevels&)> change;
    const char* expected;
};

TEST(CheckpointLevelCheck, EachBrokenLevelGivesItsProblem) {
    const game::WorldAsset world = town();
    const std::vector<CheckpointCase> cases = {
        {"as made", [](game::CheckpointLevels&) {}, nullptr},
        {"start across the street", [](game::CheckpointLevels& l) { l.carPosition = place(0.0f, -20.0f, -90.0f); },
         "faces -90, across the road"},
        {"a marker off the road", [](game::CheckpointLevels& l) {
             l.cpPositions[1] = place(-10.0f, 34.0f);
             l.route.clear();
         },
         "checkpoint 2 at (-10.0, 0.0, 34.0) is off the road"},
        {"a marker on a road no road leads to", [](game::CheckpointLevels& l) {
             // The marker stands on the island street, so it is on a road and only the way there
             // is missing.
             l.cpPositions = {place(100.0f, 0.0f)};
             l.route.clear();
         }, "checkpoint 1 at (100.0, 0.0, 0.0) cannot be reached on the road from the start"},
        {"no time", [](game::CheckpointLevels& l) { l.levelTime = 0.0f; }, "cannot be played: levelTime 0 is not from 1 to 3600 s"},
        {"time that is not a number", [](game::CheckpointLevels& l) { l.levelTime = std::nanf(""); }, "cannot be played: levelTime nan"},
        {"no markers", [](game::CheckpointLevels& l) {
             l.cpPositions.clear();
             // A route left without markers could add a problem of its own.
             l.route.clear();
         }, "has no checkpoints"},
        {"route passing the markers out of order", [](game::CheckpointLevels& l) { std::swap(l.cpPositions[0], l.cpPositions[2]); },
         "the route does not pass checkpoint 2 at (0.0, 0.0, 34.0) after checkpoint 1"},
        {"a time too short to drive the route", [](game::CheckpointLevels& l) { l.levelTime = 4.0f; },
         "the route is 72 m long: 4 s asks for 18.0 m/s on average"},
        {"a time just long enough", [](game::CheckpointLevels& l) { l.levelTime = 5.0f; }, nullptr},
        {"route stopping before the last marker", [](game::CheckpointLevels& l) { l.route.resize(l.route.size() - 3); },
         "the route does not pass checkpoint 3"},
    };
    for (const CheckpointCase& c : cases) {
        game::CheckpointData levels;
        levels.cpLevels = {roundTheCorner()};
        c.change(levels.cpLevels[0]);
        const Problems problems = checkCheckpointLevels(levels, on({&world}));
        if (!c.expected) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << describe(problems.front());
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.name << (problems.empty() ? "" : ": " + describe(problems.front()));
        EXPECT_EQ(problems[0].where, "checkpoint 1") << c.name;
        EXPECT_NE(problems[0].what.find(c.expected), std::string::npos) << c.name << ": " << problems[0].what;
    }
}

TEST(CheckpointLevelCheck, AMarkerReachedOnlyThroughATurnedStreetCounts) {
    // The east-west street turned 30 degrees about its junction end: its rectangle still
    // touches the junction, so the flood fill must compare turned rectangles, not boxes.
    game::WorldAsset world = town();
    const float h = 30.0f, r = glm::radians(h);
    // Local +x of a rect turned h runs along (cos h, -sin h); put its west end on the junction.
    const glm::vec2 along{std::cos(r), -std::sin(r)};
    // The middle of the west end lies at (3, 34), half a metre inside the junction, whose east
    // edge is at x 3.5. The centre is half the 33 m length further along, at about (17.3, 25.8).
    const glm::vec2 centre = glm::vec2(3.0f, 34.0f) + along * 16.5f;
    // The street is long in its local x, which points 90 degrees on from the turn of the
    // rectangle, so the road heading is 90 + 30 = 120.
    world.roadAreas[2] = {{centre, {33.0f, 7.0f}, h}, 90.0f + h};
    game::CheckpointData levels;
    game::CheckpointLevels level = roundTheCorner();
    // 30 m along a street of 33 m, so the marker is 3 m inside its far end.
    const glm::vec2 far = glm::vec2(3.0f, 34.0f) + along * 30.0f;
    level.cpPositions = {place(far.x, far.y)};
    level.route.clear();
    levels.cpLevels = {level};
    EXPECT_TRUE(checkCheckpointLevels(levels, on({&world})).empty());
    // Moved 10 m further, the street leaves a gap to the junction: the marker is cut off.
    world.roadAreas[2].rect.centreM += along * 10.0f;
    // The marker moves with the street and stays on it, so being cut off is its only fault. The
    // west end is now near (11.7, 29), well clear of the junction.
    const glm::vec2 cut = far + along * 10.0f;
    levels.cpLevels[0].cpPositions = {place(cut.x, cut.y)};
    const Problems problems = checkCheckpointLevels(levels, on({&world}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].what.find("cannot be reached"), std::string::npos) << problems[0].what;
}

TEST(ModeStartCheck, StartsMustBeOnTheRoadFacingAlongIt) {
    const game::WorldAsset world = town();
    // Each start has a label, a position and a heading. The east street runs at 90, so -90 is the
    // same road driven the other way and passes, while 0 lies across it; 45 passes on the
    // junction, which has no direction.
    const Problems problems = checkModeStarts(world, {{"north", {0, 0, 0}, 0.0f},
                                                      {"junction, any way", {0, 0, 34}, 45.0f},
                                                      {"east street, west", {20, 0, 34}, -90.0f},
                                                      {"lawn", {-20, 0, 0}, 0.0f},
                                                      {"across", {20, 0, 34}, 0.0f}});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(describe(problems[0]), "lawn: the start at (-20.0, 0.0, 0.0) is off the road of town");
    EXPECT_EQ(describe(problems[1]), "across: the start at (20.0, 0.0, 34.0) faces 0, across the road of town");
}

}  // namespace
}  // namespace contentcheck
