// The menu's two budgets, headless and without drawing: from nothing to an interactive menu
// (< 0.5 s) and from a mode button to the driving scene on show (< 0.2 s), the second with every
// record written and flushed on the way and the drift world and the car built.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/traffic/TrafficTypes.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/render/ShapeMesh.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/GameModules.h"
#include "game/shared/GameMode.h"

namespace {

struct Game {
    std::filesystem::path dataDirectory;
    engine::DataDirectory dataFolder{};
    engine::Log log;
    std::unique_ptr<engine::SettingsStore> store;
    // Meshes are generated and handed to a renderer that keeps no pictures: the CPU side of a
    // headless load, without the software GL upload.
    engine::NullRenderer renderer;
    std::unique_ptr<engine::Runtime> runtime;

    explicit Game(const std::string& name) {
        dataDirectory = std::filesystem::temp_directory_path() / ("flow-bench-" + std::to_string(::getpid()) + name);
        std::filesystem::remove_all(dataDirectory);
        std::filesystem::create_directories(dataDirectory);
        log.setQuiet(true);
        store = engine::SettingsStore::open(engine::settingsFile(dataDirectory), log);
    }
    ~Game() {
        runtime.reset();
        store.reset();
        std::filesystem::remove_all(dataDirectory);
    }
    // What the application builds before the first scene, minus the window.
    void start() {
        runtime.reset();
        engine::RuntimeConfig config;
        config.contentDir = PARKLINE_CONTENT_DIR;
        runtime = std::make_unique<engine::Runtime>(config, log);
        runtime->provide(store.get());
        dataFolder.path = dataDirectory;
        runtime->provide(&dataFolder);
        runtime->addSystem(std::make_unique<engine::Input>());
        runtime->addSystem(std::make_unique<engine::UiSystem>()).setScreenSize({1280.0f, 720.0f});
        engine::registerUiTypes(runtime->types());
        runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::registerPhysicsTypes(runtime->types());
        engine::registerVehicleTypes(runtime->types());
        engine::registerTrafficTypes(runtime->types());
        runtime->addSystem(std::make_unique<engine::RenderSystem>(renderer)).setDrawing(false);
        engine::registerRenderTypes(runtime->types());
        engine::registerShapeMeshType(runtime->types());
        runtime->addSystem(std::make_unique<engine::TweenDriver>());
        engine::AudioSystemDef audio;
        audio.device.backend = engine::AudioBackend::Null;
        runtime->addSystem(std::make_unique<engine::AudioSystem>(*runtime, audio));
        engine::registerAudioTypes(runtime->types());
        game::RegisterGameModules(*runtime, [](const char*) -> const char* { return nullptr; });
    }
    void frame() { runtime->frame(1.0f / 60.0f); }
};

void StartToInteractiveMenu(benchmark::State& state) {
    Game game("start");
    for (auto _ : state) {
        game.start();
        if (!game.runtime->loadSceneNow(0)) state.SkipWithError("the menu scene did not load");
        game.frame();  // the first frame runs every start: the menu answers presses from here
    }
}
BENCHMARK(StartToInteractiveMenu)->Unit(benchmark::kMillisecond);

void ModeButtonToDrivingScene(benchmark::State& state) {
    Game game("drive");
    game.start();
    for (auto _ : state) {
        state.PauseTiming();
        if (!game.runtime->loadSceneNow(0)) state.SkipWithError("the menu scene did not load");
        game.frame();
        auto* modes = game.runtime->findComponent<game::GameMode>();
        state.ResumeTiming();
        modes->ModeDrift();
        int frames = 0;
        while (game.runtime->activeScene() != 1 && frames < 600) {
            game.frame();
            ++frames;
        }
        if (game.runtime->activeScene() != 1) state.SkipWithError("the driving scene never came");
        state.counters["frames"] = frames;
    }
}
BENCHMARK(ModeButtonToDrivingScene)->Unit(benchmark::kMillisecond);

}  // namespace
