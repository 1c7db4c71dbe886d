// The menu's start with the network layer and no server to answer it: from nothing to the first
// frame of the menu, headless and without drawing, without the HTTP client, with it idle, and
// with it asked at the start for the network and for two documents (what the menu's downloads do)
// at addresses where nobody answers: a closed loopback port (refused at once), an address that
// is routed but never answers (the connection waits for its timeout) and a name that does not
// resolve. Then the cost of the frames that follow while those requests wait.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetworkReachability.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeMesh.h"
#include "engine/traffic/TrafficTypes.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/vehicle/VehicleController.h"
#include "game/GameModules.h"

namespace {

enum class Network { None, Idle, ClosedPort, NoAnswer, NoName };

// Where the two documents are asked for. Port 9 on loopback has no listener here; 198.51.100.0/24
// is reserved for documentation and never answers; ".invalid" never resolves.
const char* documentAddress(Network network) {
    switch (network) {
        case Network::ClosedPort: return "http://127.0.0.1:9/links.json";
        case Network::NoAnswer: return "https://198.51.100.7/links.json";
        case Network::NoName: return "https://documents.invalid/links.json";
        default: return "";
    }
}

struct Game {
    std::filesystem::path dataDirectory;
    engine::Log log;
    std::unique_ptr<engine::SettingsStore> store;
    engine::NullRenderer renderer;
    std::unique_ptr<engine::Runtime> runtime;

    explicit Game(const std::string& name) {
        dataDirectory = std::filesystem::temp_directory_path() / ("net-bench-" + std::to_string(::getpid()) + name);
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
    // What the application builds before the first scene, minus the window; with the HTTP
    // client where the application adds it.
    void start(Network network) {
        runtime.reset();
        engine::RuntimeConfig config;
        config.contentDir = PARKLINE_CONTENT_DIR;
        runtime = std::make_unique<engine::Runtime>(config, log);
        runtime->provide(store.get());
        runtime->provide(&dataDirectory);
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
        if (network != Network::None) runtime->addSystem(std::make_unique<engine::HttpClient>(log));
        game::RegisterGameModules(*runtime, [](const char*) -> const char* { return nullptr; });
    }
    // The menu's downloads at its start: ask for the network, then for the two documents.
    void askForDocuments(Network network) {
        auto* http = runtime->service<engine::HttpClient>();
        if (!http || network == Network::Idle) return;
        benchmark::DoNotOptimize(http->networkAvailable());
        for (int i = 0; i < 2; ++i) http->getForScene(documentAddress(network), [](const engine::HttpResponse&) {});
    }
    void frame() { runtime->frame(1.0f / 60.0f); }
};

void StartToFirstMenuFrame(benchmark::State& state) {
    auto network = static_cast<Network>(state.range(0));
    Game game("start" + std::to_string(state.range(0)));
    for (auto _ : state) {
        game.start(network);
        if (!game.runtime->loadSceneNow(0)) state.SkipWithError("the menu scene did not load");
        game.askForDocuments(network);
        game.frame();
    }
}
BENCHMARK(StartToFirstMenuFrame)
    ->ArgName("network")
    ->Arg(int(Network::None))
    ->Arg(int(Network::Idle))
    ->Arg(int(Network::ClosedPort))
    ->Arg(int(Network::NoAnswer))
    ->Arg(int(Network::NoName))
    ->Unit(benchmark::kMillisecond);

// One menu frame, while the two requests wait for an answer that does not come (or after they
// failed); the first 60 frames after the start are not timed.
void MenuFrameWhileRequestsWait(benchmark::State& state) {
    auto network = static_cast<Network>(state.range(0));
    Game game("frame" + std::to_string(state.range(0)));
    game.start(network);
    if (!game.runtime->loadSceneNow(0)) state.SkipWithError("the menu scene did not load");
    game.askForDocuments(network);
    for (int i = 0; i < 60; ++i) game.frame();
    for (auto _ : state) game.frame();
    if (auto* http = game.runtime->service<engine::HttpClient>()) state.counters["pending"] = double(http->pendingCount());
}
BENCHMARK(MenuFrameWhileRequestsWait)
    ->ArgName("network")
    ->Arg(int(Network::None))
    ->Arg(int(Network::Idle))
    ->Arg(int(Network::ClosedPort))
    ->Arg(int(Network::NoAnswer))
    ->Arg(int(Network::NoName))
    ->Unit(benchmark::kMicrosecond);

// The check a scene makes at its start.
void NetworkCheck(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::hasNetworkRoute());
}
BENCHMARK(NetworkCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
