/*
 * Writes a small content folder, loads it as a scene and runs it for 20 s, then checks that values
 * from the JSON reached the components and drive their behaviour. The world file names the lanes
 * and the van template by paths relative to the content folder, and objects by name or path. The
 * queued car meets a red light at the stop line, while the spawner fills the road from the
 * template.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficLight.h"
#include "engine/traffic/TrafficNetwork.h"
#include "engine/traffic/TrafficSpawner.h"
#include "engine/traffic/TrafficTypes.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

// A world as the game's content gives it: roads, a light with its colour objects, a parked
// traffic car and a spawner with a car template, all from files.
TEST(TrafficScene, EverythingComesFromSceneDataAndAssetFiles) {
    // Declared first so that it is destroyed last, after the runtime that reads from it.
    const testsupport::TestFolder folder;
    const auto dir = folder.path();
    std::filesystem::create_directories(dir / "worlds");
    std::filesystem::create_directories(dir / "templates");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the scene loads.
    std::ofstream(dir / "worlds/lanes.json") << R"({"type": "LaneNetwork",
        "lanes": [{"points": [[0, 0, 0], [0, 0, 400]], "speedLimit": 10}],
        "stopLines": [{"lane": 0, "distance": 80, "light": "north"}]})";
    std::ofstream(dir / "templates/Van.json") << R"({"name": "Van",
        "components": [{"type": "TrafficCar", "length": 5.5, "wheelRadius": 0.4}]})";
    std::ofstream(dir / "world.json") << R"({"objects": [
        {"name": "Roads", "components": [{"type": "TrafficNetwork", "lanes": "worlds/lanes.json"}]},
        {"name": "Light", "children": [{"name": "G"}, {"name": "A"}, {"name": "R"}],
         "components": [{"type": "TrafficLight", "id": "north", "greenSeconds": 4, "amberSeconds": 1,
                         "redSeconds": 60, "offsetSeconds": 5,
                         "greenObject": "Light/G", "amberObject": "Light/A", "redObject": "Light/R"}]},
        {"name": "Queued", "components": [{"type": "TrafficCar", "lane": 0, "distance": 30, "network": "Roads",
                                            "standstillGap": 3}]},
        {"name": "Traffic", "components": [{"type": "TrafficSpawner", "count": 3, "radius": 300,
                                             "minSpawnDistance": 120,
                                             "initialMinDistance": 120, "templates": ["templates/Van.json"]}]}
    ]})";
    Log log;
    log.setQuiet(true);
    std::vector<std::string> warnings;
    log.setCapture([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning) warnings.emplace_back(line);
    });
    {
        RuntimeConfig config;
        config.contentDir = dir;
        config.buildScenes = {"world.json"};
        Runtime runtime(config, log);
        // The system and the component types go in before the load, which creates components from
        // their type names.
        runtime.addSystem(std::make_unique<PhysicsSystem>());
        registerPhysicsTypes(runtime.types());
        registerTrafficTypes(runtime.types());
        const auto loaded = runtime.loadSceneNow(0);
        ASSERT_TRUE(loaded) << loaded.error();
        // The offset of 5 s skips green and amber (4 + 1), so the light starts at red and stays
        // there until 60 s have run; these 20 s end well inside it.
        for (int i = 0; i < 1000; ++i) runtime.frame(0.02f);
        // The message is evaluated only on failure, so front is not called on an empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();

        auto* light = runtime.findComponent<TrafficLight>();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->state(), LightState::Red);
        EXPECT_TRUE(light->redObject->activeSelf());
        EXPECT_FALSE(light->greenObject->activeSelf());
        EXPECT_FALSE(light->amberObject->activeSelf());
        // The children are named G, A and R, so this binding comes from the path in the JSON.
        EXPECT_EQ(light->greenObject.get(), light->object().child("G"));

        Object* queued = runtime.findObject("Queued");
        ASSERT_NE(queued, nullptr);
        auto* car = queued->getComponent<TrafficCar>();
        EXPECT_FLOAT_EQ(car->standstillGapMeters, 3.0f);
        EXPECT_EQ(car->hold(), TrafficHold::Light);
        // The lane starts at z = 0 and runs along +z, so the line's distance of 80 is also its z.
        const float toLine = 80.0f - (queued->transform().position().z + 0.5f * car->lengthMeters);
        EXPECT_GE(toLine, 0.0f);
        EXPECT_LE(toLine, 1.0f);

        auto* spawner = runtime.findComponent<TrafficSpawner>();
        // Asserted first, since the loop below would pass with no vans at all.
        ASSERT_EQ(spawner->liveCount(), 3);
        for (const auto& van : spawner->spawned()) {
            EXPECT_EQ(van->object().name, "Van");
            EXPECT_FLOAT_EQ(van->lengthMeters, 5.5f);
        }
    }
}

}  // namespace
}  // namespace engine
