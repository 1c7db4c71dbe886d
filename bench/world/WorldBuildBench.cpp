// What a world costs the driving scene's load and its frames: building it the first time in a
// run (geometry made from the records), building it again on a restart (geometry reused), and
// one physics step of the built world with a car standing on it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/world/WorldBuilder.h"
#include "game/world/WorldTypes.h"

namespace {

// The benchmark argument, state.range(0), indexes this list, and each registration runs
// DenseRange(0, 4), which is exactly these five entries. A sixth name is not measured until those
// upper bounds become 5. Each name is also the folder under worlds/ that its world.json is loaded
// from.
const char* const kWorlds[] = {"downtown", "suburb", "port", "drift", "free"};

struct Scene {
    Scene() {
        log.setQuiet(true);
        runtime = std::make_unique<engine::Runtime>(
            engine::RuntimeConfig{.contentDir = PARKLINE_CONTENT_DIR, .buildScenes = {"none.json"}}, log);
        runtime->addSystem(std::make_unique<engine::RenderSystem>(renderer));
        physics = &runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::registerRenderTypes(runtime->types());
        engine::registerPhysicsTypes(runtime->types());
        game::registerWorldTypes(runtime->types());
    }
    // The runtime goes first, while the log and the renderer handed to it still exist.
    ~Scene() { runtime.reset(); }
    void build(std::shared_ptr<game::WorldAsset> world) {
        runtime->beginBatch();
        runtime->createObject("World").addComponent<game::WorldBuilder>().world = std::move(world);
        runtime->endBatch();
        // The flush is part of build, so its cost counts in both build benchmarks.
        physics->flush();
    }
    engine::Log log;
    engine::NullRenderer renderer;
    std::unique_ptr<engine::Runtime> runtime;
    engine::PhysicsSystem* physics = nullptr;
};

// Every iteration loads the asset through a fresh runtime, so no geometry is left from the
// iteration before. Setting up the scene, loading the file and tearing the scene down happen with
// the timer paused.
void BM_FirstBuild(benchmark::State& state) {
    const std::string name = kWorlds[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        auto world = scene->runtime->assets().load<game::WorldAsset>("worlds/" + name + "/world.json");
        state.ResumeTiming();
        scene->build(world);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetLabel(name);
}
BENCHMARK(BM_FirstBuild)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& state) {
    const std::string name = kWorlds[state.range(0)];
    Scene warm;
    auto world = warm.runtime->assets().load<game::WorldAsset>("worlds/" + name + "/world.json");
    warm.build(world);  // the geometry is made once and kept with the asset
    for (auto _ : state) {
        state.PauseTiming();
        // Only the scene is new here; the world stays the one that warm loaded and built, which is
        // what sets this apart from BM_FirstBuild.
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        scene->build(world);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetLabel(name);
}
BENCHMARK(BM_Rebuild)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepOnWorld(benchmark::State& state) {
    const std::string name = kWorlds[state.range(0)];
    Scene scene;
    auto world = scene.runtime->assets().load<game::WorldAsset>("worlds/" + name + "/world.json");
    scene.build(world);
    engine::Object& car = scene.runtime->createObject("Car");
    // The world needs at least one spawn, since front() on an empty list is undefined. The car
    // starts 0.8 above that point and comes down during the unmeasured frames.
    car.transform().localPosition = world->spawns.front().positionM + glm::vec3(0, 0.8f, 0);
    car.addComponent<engine::Rigidbody>().mass = 1200.0f;
    car.addComponent<engine::Collider>().size = {1.8f, 1.4f, 4.2f};
    // 50 frames of 0.02 s give the car one simulated second to settle before timing begins. The
    // measured frames then carry on in the same scene.
    for (int i = 0; i < 50; ++i) scene.runtime->frame(0.02f);
    for (auto _ : state) scene.runtime->frame(0.02f);
    state.SetLabel(name);
}
BENCHMARK(BM_PhysicsStepOnWorld)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
