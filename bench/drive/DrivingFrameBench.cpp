// One drawn frame of driving at 1280x720 on the software renderer (Mesa's llvmpipe, offscreen):
// the whole frame loop as the game runs it in a window (input, physics, components, the
// interface, the 3D scene and the overlay), then glFinish, so the figure holds the drawing
// itself and not only its submission. Career level 1 under the autopilot, and the free town
// with its traffic at full throttle, each timed over the same stretch of its drive.
//
// And one headless frame of the free town with its traffic, as `game --headless` runs it: the
// same loop with the renderer told not to draw, its figure also given as game seconds per
// second (each headless frame is 1/60 s of game time).
//
// The machine's other work shows in these figures: quote medians of repetitions
// (--benchmark_repetitions=5) and the load beside them.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/io/ImageCodec.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeMesh.h"
#include "engine/traffic/TrafficTypes.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/uirender/UiRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "game/GameModules.h"
#include "game/autopilot/Autopilot.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/shared/GameMode.h"
#include "game/shared/PersistentData.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The game's systems in the game's order, with a real renderer drawing every frame.
struct DrivingGame {
    std::filesystem::path dataDirectory;
    engine::Log log;
    std::unique_ptr<engine::SettingsStore> store;
    engine::Graphics graphics;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::UiRenderer> ui;

    bool drawing = true;

    DrivingGame(game::GameMode::GameType mode, bool drawn) : drawing(drawn) {
        log.setQuiet(true);
        dataDirectory = std::filesystem::temp_directory_path() / ("driving-frame-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDirectory);
        std::filesystem::create_directories(dataDirectory);
        store = engine::SettingsStore::open(engine::settingsFile(dataDirectory), log);
        graphics = engine::Graphics::open({.widthPx = kWidth, .heightPx = kHeight, .headless = true}, log);

        engine::RuntimeConfig config;
        config.contentDir = PARKLINE_CONTENT_DIR;
        config.seed = 1;
        runtime = std::make_unique<engine::Runtime>(config, log);
        runtime->provide(store.get());
        runtime->provide(&dataDirectory);
        runtime->addSystem(std::make_unique<engine::Input>());
        auto& uiSystem = runtime->addSystem(std::make_unique<engine::UiSystem>());
        uiSystem.setScreenSize({float(kWidth), float(kHeight)});
        engine::registerUiTypes(runtime->types());
        runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::registerPhysicsTypes(runtime->types());
        engine::registerVehicleTypes(runtime->types());
        engine::registerTrafficTypes(runtime->types());
        runtime->addSystem(std::make_unique<engine::TweenDriver>());
        engine::AudioSystemDef audio;
        audio.device.backend = engine::AudioBackend::Null;
        runtime->addSystem(std::make_unique<engine::AudioSystem>(*runtime, audio));
        engine::registerAudioTypes(runtime->types());
        auto& render = runtime->addSystem(std::make_unique<engine::RenderSystem>(*graphics.renderer));
        render.setFrameSize(kWidth, kHeight);
        render.setDrawing(drawing);
        uiSystem.setDrawListEachFrame(drawing);
        engine::registerRenderTypes(runtime->types());
        engine::registerShapeMeshType(runtime->types());
        ui = std::make_unique<engine::UiRenderer>(*graphics.renderer, PARKLINE_CONTENT_DIR, log);
        render.addOverlayPass([this, &uiSystem](engine::Renderer& renderer) {
            engine::Camera* camera = engine::RenderSystem::activeCamera(*runtime);
            engine::PerspectiveCamera view;
            if (camera) view = camera->view();
            ui->draw(renderer, uiSystem.currentDrawList(*runtime), uiSystem.screenSize(), camera ? &view : nullptr);
        });
        game::RegisterGameModules(*runtime, [](const char*) -> const char* { return nullptr; });

        game::GameMode::gameType = mode;
        engine::Object& record = runtime->createObject("Record");
        auto& data = record.addComponent<game::PersistentData>();
        data.selectedCareerLevel = 1;
        data.selectedCheckpointLevel = 1;
        runtime->keepAcrossLoads(record);
    }
    ~DrivingGame() {
        game::VehicleStandardInput::gas = 0.0f;
        runtime.reset();
        if (ui) ui->releaseTextures(*graphics.renderer);
        ui.reset();
        graphics = {};
        store.reset();
        std::filesystem::remove_all(dataDirectory);
        game::GameMode::gameType = game::GameMode::GameType::Career;
    }
    bool ready() const { return graphics.window && graphics.renderer->drawsPictures(); }
    void frame() {
        runtime->frame(1.0f / 60.0f);
        if (drawing) glFinish();
    }
};

void keepPicture(DrivingGame& game, const std::filesystem::path& file) {
    engine::Readback picture = game.graphics.renderer->readPixels();
    if (!picture.ok) return;
    engine::Result<std::vector<std::uint8_t>> png = engine::encodePng(picture.image, 1);
    if (!png) return;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.value().data()), std::streamsize(png.value().size()));
}

// Loads the level, lets it settle and drive for `leadFrames`, then times `frames` frames.
void timeDrive(benchmark::State& state, game::GameMode::GameType mode, bool autopilot, bool drawn = true) {
    DrivingGame game(mode, drawn);
    if (!game.ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    if (!game.runtime->loadSceneNow(1)) {
        state.SkipWithError("the driving scene did not load");
        return;
    }
    for (int i = 0; i < 60; ++i) game.frame();
    if (autopilot) {
        game.runtime->createObject("Autopilot").addComponent<game::Autopilot>();
    } else {
        game::VehicleStandardInput::gas = 1.0f;
    }
    for (int i = 0; i < 120; ++i) game.frame();
    const auto processCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    };
    const double cpuBefore = processCpuMs();
    const auto wallStart = std::chrono::steady_clock::now();
    const engine::Renderer& renderer = game.runtime->service<engine::RenderSystem>()->renderer();
    double triangles = 0.0, partsHidden = 0.0;
    // PARKLINE_FRAME_PICTURES=DIR keeps a picture of every hundredth timed frame there, to look
    // at what is timed (the figures of such a run include the readback).
    const char* pictures = std::getenv("PARKLINE_FRAME_PICTURES");
    int frameNumber = 0;
    std::vector<double> frameMs;
    frameMs.reserve(std::size_t(state.max_iterations));
    for (auto _ : state) {
        const auto frameStart = std::chrono::steady_clock::now();
        game.frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
        triangles += renderer.stats().triangles;
        partsHidden += renderer.stats().partsHidden;
        if (pictures && frameNumber % 100 == 0) keepPicture(game, std::filesystem::path(pictures) / (std::string(mode == game::GameMode::GameType::Career ? "career1" : "free") + "-" + std::to_string(frameNumber) + ".png"));
        ++frameNumber;
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["gameSecondsPerSecond"] = double(state.iterations()) / 60.0 / wallSeconds;
    // The software renderer's own threads: the CPU column above holds the game's thread only.
    state.counters["allThreadsCpuMs"] = (processCpuMs() - cpuBefore) / double(state.iterations());
    // The median frame: the figure the frame target is set for, and one a few frames slowed by
    // the machine's other work barely move, unlike the mean in the time columns.
    if (!frameMs.empty()) {
        std::nth_element(frameMs.begin(), frameMs.begin() + std::ptrdiff_t(frameMs.size() / 2), frameMs.end());
        state.counters["medianFrameMs"] = frameMs[frameMs.size() / 2];
    }
    state.counters["drawCalls"] = game.runtime->service<engine::RenderSystem>()->drawCalls();
    // What the renderer sent the GPU a frame, and what it left out as hidden behind buildings.
    state.counters["triangles"] = triangles / double(state.iterations());
    state.counters["partsHidden"] = partsHidden / double(state.iterations());
}

// Career level 1 takes the autopilot about 14 s; these frames fall in its first ten.
void Career1Frame(benchmark::State& state) { timeDrive(state, game::GameMode::GameType::Career, true); }
BENCHMARK(Career1Frame)->Iterations(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void FreeTownFrame(benchmark::State& state) { timeDrive(state, game::GameMode::GameType::Free, false); }
BENCHMARK(FreeTownFrame)->Iterations(400)->Unit(benchmark::kMillisecond)->UseRealTime();

// Twenty seconds of full throttle through the town and its traffic, nothing drawn.
void HeadlessFreeFrame(benchmark::State& state) { timeDrive(state, game::GameMode::GameType::Free, false, false); }
BENCHMARK(HeadlessFreeFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
