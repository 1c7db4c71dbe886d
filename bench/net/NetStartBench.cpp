// The menu's start with the network layer and no server to answer it: from nothing to the first
// frame of the menu, headless and without drawing. Without the HTTP client (the menu's link
// download and cross promotion find no network and say so), and with it, the menu's own two
// documents sent by --online-base where nobody answers: a closed port (refused at once), a port
// that takes the connection and never says a word (the requests wait for their timeout) and a
// name that does not resolve. Then the cost of the frames that follow while those requests wait.
//
// For a machine with no network at all, run it without one: `unshare -n build/bench_net` (as
// root; loopback is down there too, so the silent port refuses at once).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

enum class Network { None, ClosedPort, Silent, NoName };

// A loopback port that takes connections (the system completes them) and never reads or answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Where the menu's documents are sent: nothing listens on port 9 of loopback; ".invalid" never
// resolves.
std::string onlineBase(Network network, const SilentPort& silent) {
    switch (network) {
        case Network::ClosedPort: return "http://127.0.0.1:9";
        case Network::Silent: return "https://127.0.0.1:" + std::to_string(silent.port());
        case Network::NoName: return "https://documents.invalid";
        default: return "";
    }
}

struct Game {
    std::filesystem::path dataDirectory;
    engine::DataDirectory dataFolder{};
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
    void start(Network network, const SilentPort& silent) {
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
        if (network != Network::None) {
            engine::HttpClientDef def;
            def.onlineBase = onlineBase(network, silent);
            runtime->addSystem(std::make_unique<engine::HttpClient>(log, def));
        }
        game::RegisterGameModules(*runtime, [](const char*) -> const char* { return nullptr; });
    }
    void frame() { runtime->frame(1.0f / 60.0f); }
};

// On a shared machine the slowest runs are other people's work; the fastest of several
// repetitions (--benchmark_repetitions) is this code's own cost.
double fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

void StartToFirstMenuFrame(benchmark::State& state, Network network) {
    SilentPort silent;
    if (network == Network::Silent && silent.port() == 0) state.SkipWithError("no loopback port");
    Game game("start" + std::to_string(int(network)));
    for (auto _ : state) {
        game.start(network, silent);
        if (!game.runtime->loadSceneNow(0)) state.SkipWithError("the menu scene did not load");
        game.frame();
    }
}
BENCHMARK_CAPTURE(StartToFirstMenuFrame, none, Network::None)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(StartToFirstMenuFrame, closed_port, Network::ClosedPort)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(StartToFirstMenuFrame, silent_port, Network::Silent)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(StartToFirstMenuFrame, no_name, Network::NoName)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// One menu frame, while the two requests wait for an answer that does not come (or after they
// failed); the first 60 frames after the start are not timed.
void MenuFrameWhileRequestsWait(benchmark::State& state, Network network) {
    SilentPort silent;
    if (network == Network::Silent && silent.port() == 0) state.SkipWithError("no loopback port");
    Game game("frame" + std::to_string(int(network)));
    game.start(network, silent);
    if (!game.runtime->loadSceneNow(0)) state.SkipWithError("the menu scene did not load");
    for (int i = 0; i < 60; ++i) game.frame();
    for (auto _ : state) game.frame();
    if (auto* http = game.runtime->service<engine::HttpClient>()) state.counters["pending"] = double(http->pendingCount());
}
BENCHMARK_CAPTURE(MenuFrameWhileRequestsWait, none, Network::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuFrameWhileRequestsWait, closed_port, Network::ClosedPort)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuFrameWhileRequestsWait, silent_port, Network::Silent)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuFrameWhileRequestsWait, no_name, Network::NoName)->Unit(benchmark::kMicrosecond);

// The check a scene makes at its start.
void NetworkCheck(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::hasNetworkRoute());
}
BENCHMARK(NetworkCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
