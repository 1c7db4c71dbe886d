/*
 * Builds the driving set-up, an InstantiateManager, without loading a scene and checks which
 * world, level, car, finish and marker it puts where. Tests fill the shared level, checkpoint and
 * car lists first, then call build, which sets the static mode and the selected levels, creates
 * the manager and returns it with its work done. Templates are bare named objects, so looking up a
 * name tells whether something was copied. Objects from earlier builds are not removed by the
 * helper, which matters for checks that a name is absent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/shared/GameMode.h"
#include "game/flow/InstantiateManager.h"
#include "game/shared/PersistentData.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

// A template with nothing but a name in its root, enough to produce an object that can be found by
// that name.
std::shared_ptr<engine::Template> named(const std::string& name) {
    auto t = std::make_shared<engine::Template>();
    t->root = {{"name", name}};
    return t;
}

// The heading turns about +y, so 90 degrees points the forward axis from +z to +x.
Placement at(glm::vec3 position, float headingDegrees = 0.0f) {
    return {position, glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0))};
}

// Inverse of the heading given to at(), in the range -180 to 180. A half turn can come out with
// either sign, which is why the tests compare its absolute value.
float headingOf(const engine::Object& o) {
    const glm::vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// The set-up on a bare runtime with worlds, levels and cars made of named empty objects, so
// what was copied where can be read off the scene.
class InstantiateManagerTest : public GameTest {
protected:
    std::shared_ptr<LevelData> levels = std::make_shared<LevelData>();
    std::shared_ptr<CheckpointData> checkpoints = std::make_shared<CheckpointData>();
    std::shared_ptr<PlayerCars> cars = std::make_shared<PlayerCars>();
    PersistentData* data = nullptr;
    engine::Object* traffic = nullptr;

    // The base SetUp opens the store that makeRuntime hands to the runtime, so it has to run
    // first. The record and the traffic object must exist before any build, which writes to one
    // and points the manager at the other.
    void SetUp() override {
        GameTest::SetUp();
        makeRuntime();
        engine::Object& record = runtime->createObject("Record");
        data = &record.addComponent<PersistentData>();
        traffic = &runtime->createObject("Traffic");
        for (int i = 0; i < 3; ++i) cars->cars.push_back(named("Model" + std::to_string(i)));
        checkpoints->cpIconPrefab = named("Marker");
    }
    // The mode is static and would otherwise leak into the next test in the process.
    void TearDown() override {
        GameMode::gameType = GameMode::GameType::Career;
        GameTest::TearDown();
    }

    // Every value depends on the index, so a wrong pick shows. Level 3 has index 2: bonus 102, car
    // at x = 2 facing 90 degrees, finish at x = 2 and z = 50, prefab "Level3".
    void addCareerLevels(int count) {
        for (int i = 0; i < count; ++i) {
            Levels level;
            level.levelBonus = 100 + i;
            level.carPosition = at({float(i), 0, 10}, 90);
            level.finishPos = at({float(i), 0, 50}, 180);
            level.levelPrefab = named("Level" + std::to_string(i + 1));
            levels->levels.push_back(level);
        }
    }
    // Bonuses start at 200 to tell them from career ones. Level 3 has index 2: bonus 202, time 32,
    // car at (5, 0, 2) facing -90. The first checkpoint has a heading of 45 degrees so that a
    // marker copying it would be noticed.
    void addCheckpointLevels(int count) {
        for (int i = 0; i < count; ++i) {
            CheckpointLevels level;
            level.levelBonus = 200 + i;
            level.levelTime = 30.0f + float(i);
            level.carPosition = at({5, 0, float(i)}, -90);
            level.cpPositions = {at({10, 0, 10}, 45), at({20, 0, 20}), at({30, 0, 30})};
            level.levelPrefab = named("CpLevel" + std::to_string(i + 1));
            checkpoints->cpLevels.push_back(level);
        }
    }

    // Levels are given as the player sees them, counting from 1; -1 means none selected. The
    // returned reference belongs to a new object on each call.
    InstantiateManager& build(GameMode::GameType mode, int careerLevel = -1, int checkpointLevel = -1) {
        GameMode::gameType = mode;
        data->selectedCareerLevel = careerLevel;
        data->selectedCheckpointLevel = checkpointLevel;
        // Between beginBatch and endBatch the component can be given its data before its set-up
        // runs. Without the batch it could start with empty lists and maps. Callers read the
        // results without running a frame, so the set-up must be complete when endBatch returns.
        runtime->beginBatch();
        engine::Object& o = runtime->createObject("Level");
        auto& m = o.addComponent<InstantiateManager>();
        m.levelData = levels;
        m.checkpointData = checkpoints;
        m.playerCars = cars;
        m.maps = {named("Downtown"), named("Suburb"), named("Port")};
        m.driftMap = named("DriftLot");
        m.freeMap = named("FreeTown");
        m.finishPrefab = named("Finish");
        m.trafficSpawner = engine::Handle<engine::Object>(traffic);
        // No drop height, so the car's position can be compared exactly with its placement.
        m.carDropHeightM = 0.0f;
        runtime->endBatch();
        return m;
    }
    bool exists(const std::string& name) { return runtime->findObject(name) != nullptr; }
    std::string worldName(const InstantiateManager& m) {
        const engine::Object* w = m.world.get();
        return w ? w->name : "";
    }
};

// The world follows from the zero-based level modulo the three maps: level 4 has index 3, and 3 %
// 3 = 0 gives Downtown again. Nine levels go round three times, and both modes must agree.
TEST_F(InstantiateManagerTest, CareerAndCheckpointLevelsTakeTheWorldsInTurn) {
    addCareerLevels(9);
    addCheckpointLevels(9);
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "Downtown"}, {2, "Suburb"}, {3, "Port"}, {4, "Downtown"}, {5, "Suburb"},
        {6, "Port"},     {7, "Downtown"}, {8, "Suburb"}, {9, "Port"}};
    for (const auto& [level, world] : cases) {
        InstantiateManager& career = build(GameMode::GameType::Career, level);
        EXPECT_EQ(worldName(career), world) << "career level " << level;
        EXPECT_EQ(career.careerLevelIndex, level - 1);
        EXPECT_EQ(career.levelBonus, 100 + level - 1);
        EXPECT_TRUE(exists("Level" + std::to_string(level)));
        InstantiateManager& checkpoint = build(GameMode::GameType::Checkpoint, -1, level);
        EXPECT_EQ(worldName(checkpoint), world) << "checkpoint level " << level;
        EXPECT_EQ(checkpoint.checkpointLevelIndex, level - 1);
        EXPECT_EQ(checkpoint.levelBonus, 200 + level - 1);
        EXPECT_FLOAT_EQ(checkpoint.cpLevelTime, 30.0f + float(level - 1));
        EXPECT_TRUE(exists("CpLevel" + std::to_string(level)));
    }
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(InstantiateManagerTest, CareerPlacesCarFinishAndTheLevelCarsItNames) {
    addCareerLevels(2);
    levels->levelCars = {named("Van"), named("Taxi")};
    // The number is an index into the shared levelCars list, and the order is swapped on purpose:
    // 1 is the Taxi at (3, 0, 4), 0 the Van at (-3, 0, 4). Placing them by list order instead
    // would exchange the two.
    levels->levels[1].levelCars = {{1, at({3, 0, 4}, 90)}, {0, at({-3, 0, 4})}};
    data->ownedCarIndex = 2;

    InstantiateManager& first = build(GameMode::GameType::Career, 1);  // no level cars
    // These absence checks must come before the build of level 2, which adds both cars to the same
    // runtime.
    EXPECT_FALSE(exists("Van"));
    EXPECT_FALSE(exists("Taxi"));
    ASSERT_TRUE(first.car);
    EXPECT_EQ(first.car->name, "Car");
    EXPECT_EQ(first.car->transform().position(), glm::vec3(0, 0, 10));
    EXPECT_NEAR(headingOf(*first.car), 90.0f, 0.01f);
    ASSERT_TRUE(first.finish);
    EXPECT_TRUE(first.finish->activeInHierarchy());
    EXPECT_EQ(first.finish->transform().position(), glm::vec3(0, 0, 50));
    EXPECT_NEAR(std::abs(headingOf(*first.finish)), 180.0f, 0.01f);
    EXPECT_EQ(first.finishPos, glm::vec3(0, 0, 50));

    build(GameMode::GameType::Career, 2);
    engine::Object* taxi = runtime->findObject("Taxi");
    engine::Object* van = runtime->findObject("Van");
    ASSERT_TRUE(taxi && van);
    EXPECT_EQ(taxi->transform().position(), glm::vec3(3, 0, 4));
    EXPECT_NEAR(headingOf(*taxi), 90.0f, 0.01f);
    EXPECT_EQ(van->transform().position(), glm::vec3(-3, 0, 4));
}

TEST_F(InstantiateManagerTest, ALevelCarIndexOutsideTheListIsSkippedWithAWarning) {
    addCareerLevels(1);
    levels->levelCars = {named("Van")};
    // One index past the end, one valid and one negative. The valid entry sits between the bad
    // ones, so skipping must go on to the next entry and not end the loop; the two bad ones give
    // one warning each.
    levels->levels[0].levelCars = {{5, at({0, 0, 0})}, {0, at({1, 0, 1})}, {-1, at({0, 0, 0})}};
    InstantiateManager& m = build(GameMode::GameType::Career, 1);
    EXPECT_TRUE(exists("Van"));
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(m.car && m.finish);
}

// Level 0 and -1 mean that nothing was chosen and pass silently, while a number beyond the list is
// reported. In both cases the car is still built, at the origin and facing +z, with no world,
// finish or marker.
TEST_F(InstantiateManagerTest, OutOfRangeLevelsBuildNothingForTheMode) {
    addCareerLevels(3);
    addCheckpointLevels(2);
    struct Case {
        GameMode::GameType mode;
        int level;
        const char* warning;  // empty: none
    };
    const std::vector<Case> cases = {
        {GameMode::GameType::Career, 0, ""},
        {GameMode::GameType::Career, -1, ""},
        {GameMode::GameType::Career, 4, "career level 4 is not in the level list (3 levels)"},
        {GameMode::GameType::Career, 250, "career level 250 is not in the level list (3 levels)"},
        {GameMode::GameType::Checkpoint, 0, ""},
        {GameMode::GameType::Checkpoint, 3, "checkpoint level 3 is not in the level list (2 levels)"},
    };
    for (const Case& c : cases) {
        // All rows share one runtime and one list of warnings, so the list is emptied to count
        // only this build's.
        warnings.clear();
        const bool career = c.mode == GameMode::GameType::Career;
        InstantiateManager& m = build(c.mode, career ? c.level : -1, career ? -1 : c.level);
        SCOPED_TRACE((career ? "career " : "checkpoint ") + std::to_string(c.level));
        EXPECT_FALSE(m.world);
        EXPECT_FALSE(m.finish);
        EXPECT_FALSE(m.cpIcon);
        EXPECT_EQ(m.levelBonus, 0);
        EXPECT_EQ(m.GetCpCount(), 0);
        m.SetCpTransform(0);  // no level: nothing to move, nothing to crash
        ASSERT_TRUE(m.car);
        EXPECT_EQ(m.car->transform().position(), glm::vec3(0.0f));
        EXPECT_NEAR(headingOf(*m.car), 0.0f, 0.01f);
        // Tests the first character: an empty string is a row that expects no warning.
        if (*c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
    }
    // One look after the loop covers all six builds, since anything created by an earlier one
    // would still be there.
    EXPECT_FALSE(exists("Downtown") || exists("Suburb") || exists("Port") || exists("Marker") || exists("Finish"));
}

TEST_F(InstantiateManagerTest, TheMarkerStartsOnTheFirstCheckpointUnrotatedAndMovesOnRequest) {
    addCheckpointLevels(1);
    checkpoints->cpLevels[0].cpPositions.resize(1);  // a level with a single checkpoint
    // Copies the first level to make a second with the same car position and prefab; only its
    // checkpoints are then replaced.
    checkpoints->cpLevels.push_back(checkpoints->cpLevels[0]);
    checkpoints->cpLevels[1].cpPositions = {at({10, 0, 10}, 45), at({20, 1, 20}), at({30, 0, 30})};

    InstantiateManager& single = build(GameMode::GameType::Checkpoint, -1, 1);
    ASSERT_TRUE(single.cpIcon);
    EXPECT_EQ(single.cpIcon->transform().position(), glm::vec3(10, 0, 10));
    // The placement has a heading of 45 degrees, so 0 here shows that only its position was used.
    EXPECT_NEAR(headingOf(*single.cpIcon), 0.0f, 0.01f);
    EXPECT_EQ(single.GetCpCount(), 1);
    EXPECT_EQ(single.car->transform().position(), glm::vec3(5, 0, 0));
    EXPECT_NEAR(headingOf(*single.car), -90.0f, 0.01f);

    InstantiateManager& three = build(GameMode::GameType::Checkpoint, -1, 2);
    EXPECT_EQ(three.GetCpCount(), 3);
    // Turned by hand to an angle found in no placement, so that any rotation written by
    // SetCpTransform would be seen.
    three.cpIcon->transform().setLocalEulerDegrees({0, 30, 0});
    three.SetCpTransform(1);
    EXPECT_EQ(three.cpIcon->transform().position(), glm::vec3(20, 1, 20));
    EXPECT_NEAR(headingOf(*three.cpIcon), 30.0f, 0.01f);  // the rotation is left alone
    three.SetCpTransform(3);                              // past the last: stays
    // Both bad indices are tried before the position is read, so neither may move the marker from
    // checkpoint 1.
    three.SetCpTransform(-1);
    EXPECT_EQ(three.cpIcon->transform().position(), glm::vec3(20, 1, 20));
}

TEST_F(InstantiateManagerTest, DriftStartsOnTheLotFacingSouthWithTheTrafficOff) {
    InstantiateManager& m = build(GameMode::GameType::Drift);
    EXPECT_EQ(worldName(m), "DriftLot");
    // The traffic object was created active in SetUp, so being off is the work of this build.
    EXPECT_FALSE(traffic->activeSelf());
    EXPECT_EQ(m.carPos, glm::vec3(-138, 0, 163));
    ASSERT_TRUE(m.car);
    EXPECT_EQ(m.car->transform().position(), glm::vec3(-138, 0, 163));
    EXPECT_NEAR(std::abs(headingOf(*m.car)), 180.0f, 0.01f);
    EXPECT_FALSE(m.finish || m.cpIcon);
}

TEST_F(InstantiateManagerTest, FreeDrawsOneOfTheFiveStartsOfTheTownsSpawnsEachLoad) {
    // The free town's own start places, as its world file names them.
    std::ifstream file(std::string(PARKLINE_CONTENT_DIR) + "/worlds/free/world.json");
    const nlohmann::json world = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(world.is_object());
    std::vector<std::pair<glm::vec3, float>> spawns;
    for (const auto& s : world["spawns"]) {
        // rfind with position 0 matches only at the start of the name, so this keeps the spawns
        // whose name begins with "free", in file order. freeStartIndex counts in this filtered
        // list, not in the whole one.
        if (s["name"].get<std::string>().rfind("free", 0) != 0) continue;
        spawns.push_back({{s["at"][0].get<float>(), s["at"][1].get<float>(), s["at"][2].get<float>()},
                          s["heading"].get<float>()});
    }
    ASSERT_EQ(spawns.size(), 5u);

    std::set<int> drawn;
    // Sixty loads make it very unlikely to miss a start: with even draws, a given one of five is
    // absent with a chance of 0.8^60, about 1.5 in a million.
    for (int load = 0; load < 60; ++load) {
        InstantiateManager& m = build(GameMode::GameType::Free);
        ASSERT_GE(m.freeStartIndex, 0);
        ASSERT_LT(m.freeStartIndex, 5);
        drawn.insert(m.freeStartIndex);
        EXPECT_EQ(worldName(m), "FreeTown");
        const auto& [position, heading] = spawns[static_cast<std::size_t>(m.freeStartIndex)];
        EXPECT_EQ(m.car->transform().position(), position);
        // The remainder brings the difference into -180 to 180, so headings a full turn apart
        // count as equal: -90 against 270 gives -360, which becomes 0.
        EXPECT_NEAR(std::remainder(headingOf(*m.car) - heading, 360.0f), 0.0f, 0.01f);
        EXPECT_TRUE(traffic->activeSelf());  // traffic stays as the scene has it
    }
    EXPECT_EQ(drawn.size(), 5u);
}

TEST_F(InstantiateManagerTest, TheCarIsTheOwnedOneWithTheFittingsAdded) {
    cars->fittings = std::make_shared<engine::Template>();
    // The fittings and the car both have a Camera, while AudioSource and LampLeft come from the
    // fittings alone and WheelFL from the car alone. One build thus shows the merge of components,
    // of children and of a clash.
    cars->fittings->root = nlohmann::json::parse(R"({"name": "Car",
        "components": [{"type": "Camera"}, {"type": "AudioSource"}],
        "children": [{"name": "LampLeft"}]})");
    cars->cars[1]->root = nlohmann::json::parse(R"({"name": "Model1",
        "components": [{"type": "Camera", "fieldOfView": 40}],
        "children": [{"name": "WheelFL"}]})");
    data->ownedCarIndex = 1;
    InstantiateManager& m = build(GameMode::GameType::Drift);
    ASSERT_TRUE(m.car);
    EXPECT_TRUE(m.car->child("WheelFL"));
    EXPECT_TRUE(m.car->child("LampLeft"));
    EXPECT_TRUE(m.car->getComponent("AudioSource"));
    int cameras = 0;  // the car's own component wins over the fitting of the same type
    // The comparison adds 1 for each match; a count of 2 would mean the fitting's Camera was added
    // next to the car's.
    for (const auto& c : m.car->components()) cameras += c->typeName() == "Camera";
    EXPECT_EQ(cameras, 1);
    // The copy does not keep the catalogue's own name.
    EXPECT_FALSE(exists("Model1"));

    warnings.clear();
    // The catalogue here holds three cars, so 17 is well past its end. The manager itself is still
    // returned, with an empty car handle.
    data->ownedCarIndex = 17;  // beyond the catalogue: no car, and it is said
    InstantiateManager& none = build(GameMode::GameType::Drift);
    EXPECT_FALSE(none.car);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("17"), std::string::npos);
}

}  // namespace
}  // namespace game::testing
