// What a restart or a next level costs, headless and without drawing: the driving scene loaded
// anew and its first frame, for each mode, with the world, the level, the owned car and (in
// Free) the traffic built by the set-up; then one frame of driving on it.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeMesh.h"
#include "engine/traffic/TrafficTypes.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/vehicle/VehicleController.h"
#include "game/assets/AssetTypes.h"
#include "game/driving/DrivingModule.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/flow/FlowModule.h"
#include "game/shared/GameMode.h"
#include "game/shared/PersistentData.h"
#include "game/garage/GarageModule.h"
#include "game/menu/MenuModule.h"
#include "game/text/TextModule.h"
#include "game/world/WorldTypes.h"

namespace {

// One runtime with the systems and types the driving scene needs, built once per benchmark run and
// reused across its loads. The log is declared before the runtime, so it is destroyed after it;
// keep that order, as the runtime is constructed with the log.
struct Game {
    engine::Log log;
    std::unique_ptr<engine::Runtime> runtime;

    Game() {
        log.setQuiet(true);
        engine::RuntimeConfig config;
        config.contentDir = PARKLINE_CONTENT_DIR;
        runtime = std::make_unique<engine::Runtime>(config, log);
        runtime->addSystem(std::make_unique<engine::Input>());
        runtime->addSystem(std::make_unique<engine::UiSystem>()).setScreenSize({1280.0f, 720.0f});
        engine::registerUiTypes(runtime->types());
        // The render types are registered although no RenderSystem is added: the scene's types are
        // known to the runtime, but nothing here draws them.
        engine::registerRenderTypes(runtime->types());
        engine::registerShapeMeshType(runtime->types());
        runtime->addSystem(std::make_unique<engine::TweenDriver>());
        engine::AudioSystemDef audio;
        audio.device.backend = engine::AudioBackend::Null;
        runtime->addSystem(std::make_unique<engine::AudioSystem>(*runtime, audio));
        engine::registerAudioTypes(runtime->types());
        runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::registerPhysicsTypes(runtime->types());
        engine::registerVehicleTypes(runtime->types());
        engine::registerTrafficTypes(runtime->types());
        // The lookup passed to the text module answers null for every string it is asked for.
        game::RegisterTextModule(*runtime, [](const char*) -> const char* { return nullptr; });
        game::registerAssetTypes(runtime->types());
        game::registerWorldTypes(runtime->types());
        game::RegisterMenuModule(*runtime);
        game::RegisterGarageModule(*runtime);
        game::RegisterFlowModule(*runtime);
        game::RegisterDrivingModule(*runtime);
        // The carried record, as the menu leaves it: level 1 of each list chosen.
        engine::Object& record = runtime->createObject("Record");
        auto& data = record.addComponent<game::PersistentData>();
        data.selectedCareerLevel = 1;
        data.selectedCheckpointLevel = 1;
    }
    void frame() { runtime->frame(1.0f / 60.0f); }
};

void DrivingSceneLoad(benchmark::State& state) {
    const auto mode = static_cast<game::GameMode::GameType>(state.range(0));
    Game game;
    // The mode is a static shared by the whole process, so it must be set before the scene loads,
    // and it is put back to Career at the end so that the next benchmark does not inherit it.
    game::GameMode::gameType = mode;
    for (auto _ : state) {
        // The same runtime loads the scene on each pass, so from the second pass on the load takes
        // place over the scene the pass before left, as in a restart.
        if (!game.runtime->loadSceneNow(1)) state.SkipWithError("the driving scene did not load");
        game.frame();  // every start runs: the car stands at its start
    }
    state.SetLabel(std::string(game::GameMode::NameOf(mode)));
    game::GameMode::gameType = game::GameMode::GameType::Career;
}
// Runs once for each mode value 0, 1, 2 and 3, cast to GameType inside; a mode added to the enum
// beyond these needs the range widened.
BENCHMARK(DrivingSceneLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void DrivingFrame(benchmark::State& state) {
    const auto mode = static_cast<game::GameMode::GameType>(state.range(0));
    Game game;
    game::GameMode::gameType = mode;
    // The load and the first frame stay outside the loop, so the set-up timed by the benchmark
    // above does not enter the cost of a driving frame.
    if (!game.runtime->loadSceneNow(1)) state.SkipWithError("the driving scene did not load");
    game.frame();
    // Full throttle is held through all the timed frames. The scene is not reset between them, so
    // each frame carries on from the last, and a longer run covers more of the drive.
    game::VehicleStandardInput::gas = 1.0f;
    for (auto _ : state) game.frame();
    // The throttle is static too, and would otherwise still be pressed when the next benchmark
    // starts its own game.
    game::VehicleStandardInput::gas = 0.0f;
    state.SetLabel(std::string(game::GameMode::NameOf(mode)));
    game::GameMode::gameType = game::GameMode::GameType::Career;
}
BENCHMARK(DrivingFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
