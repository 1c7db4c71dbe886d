/*
 * Loads the shipped level, checkpoint and car assets through a runtime and checks them against the
 * worlds they are played in. The fixture reads the driving scene to find the maps and loads the
 * world behind each one; the career and checkpoint tests then pair each level with a world by its
 * index and put its positions to the road queries. The last test turns to broken data: it writes
 * small damaged files into a folder of its own and loads them through a second runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "game/flow/CheckpointData.h"
#include "game/flow/LevelData.h"
#include "game/flow/PlayerCars.h"
#include "game/world/RoadQuery.h"
#include "game/world/WorldAsset.h"
#include "game/world/WorldTypes.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

// Turns the forward axis (+Z) by the rotation and reads its angle in the ground plane, in degrees
// from -180 to 180. No rotation gives 0; a quarter turn about Y sends forward to (1, 0, 0), which
// gives 90.
float headingOf(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// The shipped level, checkpoint and car assets as the driving scene names them: every start,
// finish and checkpoint lies on a road of the world its level number picks.
class LevelContentTest : public GameTest {
protected:
    // Kept in the order the scene lists them, because the tests pick a world by level index modulo
    // the size.
    std::vector<std::shared_ptr<WorldAsset>> maps;

    void SetUp() override {
        GameTest::SetUp();
        makeRuntime();
        registerWorldTypes(runtime->types());
        std::ifstream file(std::string(PARKLINE_CONTENT_DIR) + "/scenes/driving.json");
        // With exceptions off, a missing or malformed file gives a discarded value, which the
        // is_object check below turns into a plain test failure.
        const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
        ASSERT_TRUE(scene.is_object());
        for (const auto& o : scene["objects"]) {
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                if (c.value("type", "") != "InstantiateManager") continue;
                for (const auto& path : c["maps"]) maps.push_back(worldOf(path.get<std::string>()));
            }
        }
        ASSERT_EQ(maps.size(), 3u);
    }
    std::shared_ptr<WorldAsset> worldOf(const std::string& templatePath) {
        auto t = runtime->assets().loadTemplate(templatePath);
        EXPECT_TRUE(t) << t.error();
        // ASSERT macros need a function returning void, so this one records the failure with
        // EXPECT and leaves by hand before the template is used.
        if (!t) return nullptr;
        const std::string worldPath = (*t)->root["components"][0]["world"].get<std::string>();
        auto world = runtime->assets().load<WorldAsset>(worldPath);
        EXPECT_TRUE(world) << worldPath;
        return world;
    }
    void expectStartOnRoad(const WorldAsset& world, const Placement& p, const std::string& what) {
        EXPECT_TRUE(isOnRoad(world, p.position)) << what;
        EXPECT_TRUE(isAlongRoad(world, p.position, headingOf(p.rotation))) << what;
    }
};

TEST_F(LevelContentTest, PlayerCarsAreTheSeventeenCatalogueTemplatesInOrder) {
    auto cars = runtime->assets().load<PlayerCars>("assets/PlayerCars.json");
    ASSERT_TRUE(cars);
    ASSERT_EQ(cars->cars.size(), 17u);
    for (std::size_t i = 0; i < cars->cars.size(); ++i) {
        char expected[64];
        // Two digits, zero-padded: index 3 gives Car03.json, and the last of the seventeen is
        // Car16.json.
        std::snprintf(expected, sizeof expected, "templates/cars/Car%02zu.json", i);
        ASSERT_TRUE(cars->cars[i]);
        EXPECT_EQ(cars->cars[i]->path, expected);
    }
    ASSERT_TRUE(cars->fittings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(LevelContentTest, CareerStartsAndFinishesLieOnTheirWorldsRoads) {
    auto levels = runtime->assets().load<LevelData>("assets/LevelData.json");
    ASSERT_TRUE(levels);
    for (std::size_t k = 0; k < levels->levels.size(); ++k) {
        const Levels& level = levels->levels[k];
        // Worlds repeat every three levels: k = 4, career level 5, uses maps[1]. A failed size
        // check in SetUp keeps the test body from running, so the divisor is not zero here.
        const WorldAsset& world = *maps[k % maps.size()];
        const std::string name = "career level " + std::to_string(k + 1);
        expectStartOnRoad(world, level.carPosition, name + " start");
        expectStartOnRoad(world, level.finishPos, name + " finish");
        // The cast turns a negative index into a huge number, so this one comparison catches both
        // ends of the range.
        for (const LevelCar& car : level.levelCars) EXPECT_LT(std::size_t(car.levelCarIndex), levels->levelCars.size());
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(LevelContentTest, CheckpointStartsAndMarkersLieOnTheirWorldsRoads) {
    auto checkpoints = runtime->assets().load<CheckpointData>("assets/CheckpointData.json");
    ASSERT_TRUE(checkpoints);
    EXPECT_TRUE(checkpoints->cpIconPrefab);
    for (std::size_t k = 0; k < checkpoints->cpLevels.size(); ++k) {
        const CheckpointLevels& level = checkpoints->cpLevels[k];
        const WorldAsset& world = *maps[k % maps.size()];
        const std::string name = "checkpoint level " + std::to_string(k + 1);
        expectStartOnRoad(world, level.carPosition, name + " start");
        // Without this, a level with no markers would pass the loop below unchecked.
        EXPECT_FALSE(level.cpPositions.empty()) << name;
        EXPECT_GT(level.levelTime, 0.0f) << name;
        for (const Placement& p : level.cpPositions) EXPECT_TRUE(isOnRoad(world, p.position)) << name;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(LevelContentTest, DamagedLevelRecordsAreRefusedWithoutACrash) {
    const std::filesystem::path dir = dataDirectory / "content";
    std::filesystem::create_directories(dir / "assets");
    const std::vector<std::string> damaged = {
        R"({"type": "LevelData", "levels": [{"carPosition": {"position": [1, 2]}}]})",
        R"({"type": "LevelData", "levels": [{"levelCars": [{"levelCarIndex": 1.5}]}]})",
        R"({"type": "LevelData", "levels": "none"})",
        R"({"type": "CheckpointData", "cpLevels": [{"cpPositions": [7]}]})",
        R"({"type": "CheckpointData", "cpLevels": [{"levelTime": "soon"}]})",
        R"({"type": "LevelData", "levels": [{"levelPrefab": "assets/missing.json"}]})",
    };
    // A separate runtime, so content paths resolve inside the temporary folder. It has its own
    // type registry, hence the two Register calls.
    engine::RuntimeConfig config;
    config.contentDir = dir;
    engine::Runtime local(config, log);
    LevelData::Register(local.types());
    CheckpointData::Register(local.types());
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        const std::string name = "assets/damaged" + std::to_string(i) + ".json";
        // The temporary stream closes at the end of this statement, so the whole record is on disk
        // before the load.
        std::ofstream(dir / name) << damaged[i];
        warnings.clear();
        const bool isLevel = damaged[i].find("LevelData") != std::string::npos;
        auto asset = local.assets().load(name, isLevel ? typeid(LevelData) : typeid(CheckpointData));
        // The asset still loads (the game goes on with what is readable) and names the bad list.
        ASSERT_TRUE(asset) << damaged[i] << ": " << asset.error();
        // The list was cleared for this record, so the count is its own: one bad record gives
        // exactly one warning.
        ASSERT_EQ(warnings.size(), 1u) << damaged[i];
        EXPECT_NE(warnings[0].find(isLevel ? ".levels" : ".cpLevels"), std::string::npos) << warnings[0];
    }
}

}  // namespace
}  // namespace game::testing
