/*
 * Exercises the functions that say whether a career or checkpoint level is fit to play: they give
 * no value for a sound level and otherwise a text with the reason. Both tests first confirm that a
 * sound level passes, then damage one thing at a time and expect a refusal. The levels are built
 * in memory, so no asset loading is involved.
 */
#include "game/flow/LevelDataCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game {
namespace {

Levels soundCareerLevel() {
    Levels level;
    level.carPosition.position = {-138.0f, 0.0f, -110.0f};
    level.finishPos.position = {-138.0f, 0.0f, -35.0f};
    level.route = {{-138.0f, 0.0f, -110.0f}, {-138.0f, 0.0f, -35.0f}};
    return level;
}

// Numbers no level holds: the level is refused, and the reason names the number.
TEST(LevelDataCheck, AbsurdNumbersRefuseTheLevel) {
    // The undamaged level has to pass, or the refusals below would prove nothing about the damage.
    EXPECT_EQ(CareerLevelProblem(soundCareerLevel()), std::nullopt);
    struct Case {
        const char* name;
        void (*damage)(Levels&);
        const char* said;
    };
    // The sound level already has two route points, so the one pushed here is reported as
    // route[2]. NaN has its own case because it compares false with any limit, unlike a number
    // that is merely too large.
    const Case cases[] = {
        {"start far out", [](Levels& l) { l.carPosition.position.x = 1e38f; }, "carPosition.position.x 1e+38 is outside the world"},
        {"finish below the ground", [](Levels& l) { l.finishPos.position.y = -9000.0f; }, "finishPos.position.y -9000"},
        {"not a number", [](Levels& l) { l.finishPos.position.z = std::nanf(""); }, "finishPos.position.z nan"},
        {"a rotation that is none", [](Levels& l) { l.carPosition.rotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f); },
         "carPosition.rotation is not a rotation"},
        {"a parked car far out", [](Levels& l) { l.levelCars.push_back({0, {{0.0f, 0.0f, 6000.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}}); },
         "levelCars[0].pos.position.z 6000"},
        {"a route point far out", [](Levels& l) { l.route.push_back({-1e30f, 0.0f, 0.0f}); }, "route[2].x"},
        {"a negative bonus", [](Levels& l) { l.levelBonus = -1; }, "levelBonus -1 is not from 0 to 100000"},
        {"a huge bonus", [](Levels& l) { l.levelBonus = 2000000000; }, "levelBonus 2000000000"},
        {"data read in part", [](Levels& l) { l.damage = "levelBonus: expected a whole number"; },
         "its data cannot be read (levelBonus: expected a whole number)"},
    };
    for (const Case& c : cases) {
        Levels level = soundCareerLevel();
        c.damage(level);
        const std::optional<std::string> problem = CareerLevelProblem(level);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_NE(problem->find(c.said), std::string::npos) << c.name << ": " << *problem;
    }
}

TEST(LevelDataCheck, CheckpointLevelsNeedATimeAndMarkersInTheWorld) {
    CheckpointLevels level;
    Placement marker;
    marker.position = {10.0f, 0.0f, 20.0f};
    level.cpPositions.push_back(marker);
    EXPECT_EQ(CheckpointLevelProblem(level), std::nullopt);
    level.levelTime = 1e38f;
    // An empty string stands in when there is no problem, so a wrongly accepted level fails the
    // search instead of reading an empty optional.
    EXPECT_NE(CheckpointLevelProblem(level).value_or("").find("levelTime 1e+38"), std::string::npos);
    level.levelTime = 0.0f;
    EXPECT_TRUE(CheckpointLevelProblem(level));
    // Back to a valid time, so that the next refusal can only come from the marker.
    level.levelTime = 60.0f;
    level.cpPositions[0].position.x = 1e38f;
    EXPECT_NE(CheckpointLevelProblem(level).value_or("").find("cpPositions[0].position.x"), std::string::npos);
    level.cpPositions.clear();
    EXPECT_EQ(CheckpointLevelProblem(level), std::string("the level has no checkpoints"));
}

}  // namespace
}  // namespace game
