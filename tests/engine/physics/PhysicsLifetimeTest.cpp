/*
 * Runs a real Runtime with a PhysicsSystem on a small scene written to a temporary folder, and
 * counts the bodies in the physics world as objects come and go. The scene holds two objects with
 * colliders, so two bodies is the starting point; a test then reloads the scene or destroys an
 * object, runs two frames of 0.02 s and counts again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

// Bodies live exactly as long as their objects: destroying an object, unloading its scene or
// loading the scene again never leaves bodies behind in the world.
class PhysicsLifetime : public ::testing::Test {
protected:
    testsupport::TestFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    std::filesystem::path content = folder.path();

    Log log;
    std::unique_ptr<Runtime> runtime;
    PhysicsSystem* physics = nullptr;

    void SetUp() override {
        log.setQuiet(true);
        std::filesystem::create_directories(content / "scenes");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a test loads it.
        std::ofstream(content / "scenes" / "a.json") << R"({"objects": [
            {"name": "Ground", "components": [{"type": "Collider", "size": [50, 1, 50]}]},
            {"name": "Crate", "position": [0, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "Collider"}]}]})";
        RuntimeConfig config;
        config.contentDir = content;
        config.buildScenes = {"scenes/a.json"};
        runtime = std::make_unique<Runtime>(config, log);
        physics = &runtime->addSystem(std::make_unique<PhysicsSystem>());
        registerPhysicsTypes(runtime->types());
    }
    void TearDown() override { runtime.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(0.02f);
    }
};

TEST_F(PhysicsLifetime, ReloadingASceneKeepsOneBodyPerObject) {
    ASSERT_TRUE(runtime->loadSceneNow(0));
    frames(2);
    const std::size_t bodies = physics->world().bodyCount();
    EXPECT_EQ(bodies, 2u);
    for (int i = 0; i < 3; ++i) {
        runtime->reloadActiveScene();
        frames(2);
        EXPECT_EQ(physics->world().bodyCount(), bodies) << "after reload " << i + 1;
    }
}

TEST_F(PhysicsLifetime, DestroyingAnObjectTakesItsBodyAway) {
    ASSERT_TRUE(runtime->loadSceneNow(0));
    frames(2);
    runtime->destroy(*runtime->findByPath("Crate"));
    frames(2);
    // Of the two bodies the ground's is left.
    EXPECT_EQ(physics->world().bodyCount(), 1u);
}

}  // namespace
}  // namespace engine
