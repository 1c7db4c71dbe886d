#include "engine/app/Application.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "engine/app/RuntimeAutomationHost.h"
#include "engine/app/SdlEvents.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Script.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/ScriptSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FreedMemory.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/uirender/UiRenderer.h"
#include "engine/input/Input.h"
#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"
#include "engine/host/HostSetUp.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/traffic/TrafficTypes.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

namespace {
constexpr const char* kPanelTag = "Panel";

// The system's own opener (SDL's, which runs the desktop's URL handler without a shell).
std::string openWithSystem(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) == 0) return {};
    const char* error = SDL_GetError();
    return error && *error ? error : "the system has no program for web pages";
}

std::uint32_t chooseSeed(const AppOptions& options) {
    if (options.seed) return static_cast<std::uint32_t>(*options.seed);
    return static_cast<std::uint32_t>(std::random_device{}());
}
}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {
    setUpAllocator();
    log_.setLevel(options_.logLevel);
    RuntimeConfig config;
    config.contentDir = options_.contentDir;
    config.seed = chooseSeed(options_);
    runtime_ = std::make_unique<Runtime>(config, log_);
    runtime_->provide(&control_);
    runtime_->provide(&frameSettings_);
    // Headless runs (tests, tools) never start a browser; they say what they would have opened.
    LinkOpener::Launcher launcher = openWithSystem;
    if (options_.headless) launcher = [](const std::string&) { return std::string("a headless run opens no browser"); };
    links_ = std::make_unique<LinkOpener>(log_, std::move(launcher));
    runtime_->provide(links_.get());
    input_ = &runtime_->addSystem(std::make_unique<Input>());
    // After the input, before the renderer: canvases join it as they are created.
    ui_ = &runtime_->addSystem(std::make_unique<UiSystem>());
    ui_->setScreenSize({static_cast<float>(options_.widthPixels), static_cast<float>(options_.heightPixels)});
    registerUiTypes(runtime_->types());
    setUpUiAutomation();
    runtime_->addSystem(std::make_unique<PhysicsSystem>());
    registerPhysicsTypes(runtime_->types());
    registerVehicleTypes(runtime_->types());
    registerTrafficTypes(runtime_->types());
    // Tweens run in the tween phase of the frame, audio follows with the frame's sounds.
    runtime_->addSystem(std::make_unique<TweenDriver>());
    AudioSystemDef audio;
    // Headless runs open no device at all, but still record every sound played. A window's
    // device opens beside the first frames rather than before them.
    if (options_.headless) audio.device.backend = AudioBackend::Null;
    audio.device.openInBackground = true;
    runtime_->addSystem(std::make_unique<AudioSystem>(*runtime_, audio));
    registerAudioTypes(runtime_->types());
    // Downloads move on at the start of every frame; no frame waits for them. Headless runs
    // (tests, tools) reach no server but the one --online-base names, as they open no browser:
    // without one they have no network at all.
    if (!options_.headless || !options_.onlineBase.empty())
        runtime_->addSystem(std::make_unique<HttpClient>(log_, HttpClientDef{options_.caFile, options_.onlineBase}));
    // Before the game's set-up, so that its modules find the bridge and scripts the `host` step.
    setUpAdvertHost(*runtime_, options_.advertHost, options_.headless);
    openGraphics();
}

void Application::openGraphics() {
    // Headless runs still get a real (offscreen, software) GL context so that a script can take
    // a screenshot; frames draw nothing unless one is taken. With no GL at all the null
    // renderer keeps the game running and a screenshot fails with the reason.
    WindowDef def;
    def.widthPx = options_.widthPixels;
    def.heightPx = options_.heightPixels;
    def.headless = options_.headless;
    // Placed and shown once the settings store says where it was left (placeWindow).
    def.hidden = !options_.headless;
    // The renderer's linked programs are kept in the data folder: a later run takes them from
    // there instead of compiling them, and a software renderer's compiler would otherwise stay
    // in the heap for the whole run (about 7 MiB).
    const DataDirectoryResult data = chooseDataDirectory(dataSources());
    const std::filesystem::path programs = data.error.empty() ? data.directory / "programs" : std::filesystem::path();
    graphics_ = std::make_unique<Graphics>(Graphics::open(def, log_, programs));
    render_ = &runtime_->addSystem(std::make_unique<RenderSystem>(*graphics_->renderer));
    render_->setDrawing(!options_.headless);
    ui_->setDrawListEachFrame(!options_.headless);
    registerRenderTypes(runtime_->types());
    registerShapeMeshType(runtime_->types());
    uiRenderer_ = std::make_unique<UiRenderer>(*graphics_->renderer, options_.contentDir, log_);
    render_->addOverlayPass([this](Renderer& renderer) {
        Camera* camera = RenderSystem::activeCamera(*runtime_);
        PerspectiveCamera view;
        if (camera) view = camera->view();
        uiRenderer_->draw(renderer, ui_->currentDrawList(*runtime_), ui_->screenSize(), camera ? &view : nullptr);
    });
    if (graphics_->window && !options_.headless) events_ = std::make_unique<SdlEvents>();
    syncScreenSize();
}

void Application::syncScreenSize() {
    glm::vec2 size{static_cast<float>(options_.widthPixels), static_cast<float>(options_.heightPixels)};
    if (graphics_->window) size = graphics_->window->drawableSizePx();
    ui_->setScreenSize(size);
    render_->setFrameSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

void Application::placeWindow() {
    Window* window = graphics_->window.get();
    if (!window || options_.headless) return;
    placement_ = settings_ ? readWindowPlacement(*settings_, options_) : WindowPlacement{};
    if (!settings_) {
        placement_.size = {options_.widthPixels, options_.heightPixels};
        placement_.fullscreen = options_.fullscreen;
    }
    window->place(placement_.size, placement_.position ? &*placement_.position : nullptr);
    window->show();
    if (placement_.fullscreen && !window->setFullscreen(true)) placement_.fullscreen = false;
    appliedVsync_ = frameSettings_.vSyncCount;
    syncScreenSize();
}

void Application::followWindow() {
    Window* window = graphics_->window.get();
    if (!window || options_.headless) return;
    if (frameSettings_.vSyncCount != appliedVsync_) {
        appliedVsync_ = frameSettings_.vSyncCount;
        if (!window->setVsync(appliedVsync_ > 0)) log_.info("window: vertical sync stays as the display has it");
    }
    const bool wasFullscreen = placement_.fullscreen;
    placement_.fullscreen = window->isFullscreen();
    if (!placement_.fullscreen) {
        placement_.size = window->sizePx();
        placement_.position = window->positionPx();
    }
    // F11 is rare; remember it at once, the size and place when the game ends.
    if (settings_ && placement_.fullscreen != wasFullscreen) writeWindowPlacement(*settings_, placement_);
}

void Application::paceFrame(std::chrono::steady_clock::time_point frameStart) {
    Window* window = graphics_->window.get();
    if (!window || options_.headless) return;
    const auto shortest = shortestFrame(window->refreshRateHz());
    const auto spent = std::chrono::steady_clock::now() - frameStart;
    if (spent < shortest) std::this_thread::sleep_for(shortest - spent);
}

Application::~Application() {
    // Scene objects may still use the store and the renderer in their last hooks.
    runtime_.reset();
    if (uiRenderer_ && graphics_ && graphics_->renderer) uiRenderer_->releaseTextures(*graphics_->renderer);
    uiRenderer_.reset();
    events_.reset();
    graphics_.reset();
    settings_.reset();
}

void Application::setUpUiAutomation() {
    Runtime& rt = *runtime_;
    UiSystem& ui = *ui_;
    auto onWidget = [&rt](const std::string& path, auto&& action) -> Result<> {
        Object* widget = rt.findByPath(path);
        if (!widget) return fail("no object " + path);
        std::string error = action(*widget);
        if (!error.empty()) return fail(error);
        return {};
    };
    uiAutomation_.click = [&ui, onWidget](const std::string& path) {
        return onWidget(path, [&ui](Object& w) { return ui.clickAt(w); });
    };
    uiAutomation_.press = [&ui, onWidget](const std::string& path) {
        return onWidget(path, [&ui](Object& w) { return ui.pressAt(w); });
    };
    uiAutomation_.release = [&ui, onWidget](const std::string& path) {
        return onWidget(path, [&ui](Object& w) { return ui.releaseAt(w); });
    };
    // Script positions are window pixels from the top-left, like a mouse; one finger.
    uiAutomation_.pointer = [&ui](PointerPhase phase, double x, double y) {
        glm::vec2 at = screenPointFromTopLeft({static_cast<float>(x), static_cast<float>(y)}, ui.screenSize());
        bool queued = phase == PointerPhase::Down ? ui.pointers().down(0, at)
                      : phase == PointerPhase::Drag ? ui.pointers().move(0, at)
                                                    : ui.pointers().up(0, at);
        if (!queued) return Result<>::failure("pointer: too many pointer events in one frame");
        return Result<>();
    };
    uiAutomation_.screenshot = [this](const std::string& file) { return saveScreenshot(*render_, *runtime_, file); };
    rt.provide(&uiAutomation_);
}

DataDirectorySources Application::dataSources() const {
    DataDirectorySources sources;
    if (!options_.dataDir.empty()) sources.dataDirOption = options_.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) sources.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME")) sources.home = home;
    return sources;
}

bool Application::openDataDirectory() {
    DataDirectoryResult dir = prepareDataDirectory(dataSources());
    if (!dir.error.empty()) {
        log_.error("no data directory: " + dir.error);
        return false;
    }
    settings_ = SettingsStore::open(settingsFile(dir.directory), log_);
    if (!settings_) {
        log_.error("cannot open the settings store in " + dir.directory.string());
        return false;
    }
    runtime_->provide(settings_.get());
    dataDirectory_.path = dir.directory;
    runtime_->provide(&dataDirectory_);
    return true;
}

void Application::registerEngineState() {
    Runtime& rt = *runtime_;
    Automation& state = rt.automation();
    state.addField("scene", [&rt] { return nlohmann::ordered_json(rt.activeScene()); });
    state.addField("frame", [&rt] { return nlohmann::ordered_json(rt.time().frameCount); });
    state.addField("time", [&rt] { return nlohmann::ordered_json(rt.time().time); });
    state.addField("timeScale", [&rt] { return nlohmann::ordered_json(rt.time().timeScale); });
    // Panels are the objects tagged "Panel"; the ones shown now, by path.
    state.addField("activePanels", [&rt] {
        nlohmann::ordered_json panels = nlohmann::ordered_json::array();
        for (Object* panel : rt.findObjectsWithTag(kPanelTag)) panels.push_back(rt.pathOf(*panel));
        return panels;
    });
    state.addField("drawCalls", [this] { return nlohmann::ordered_json(render_->drawCalls()); });
    // The button the keyboard and gamepad would press now.
    state.addNullableField("focus", [this, &rt] {
        Object* focused = ui_->focusedObject();
        return focused ? nlohmann::ordered_json(rt.pathOf(*focused)) : nlohmann::ordered_json(nullptr);
    });
}

int Application::run(const GameSetup& setup) {
    // Installed after the window opened, so these handlers, not the window system's, answer.
    StopSignals stop;
    if (!openDataDirectory()) return 1;
    registerEngineState();
    if (setup) setup(*this);

    std::unique_ptr<RuntimeAutomationHost> host;
    std::unique_ptr<ScriptRunner> runner;
    if (!options_.scriptPath.empty()) {
        Result<std::string> source = readScriptSource(options_.scriptPath, std::cin);
        // Stopped while the script was still being read: nothing has run yet.
        if (stop.requested()) return 0;
        if (!source) {
            std::fprintf(stderr, "script: %s\n", source.error().c_str());
            return 1;
        }
        // The game has added its own steps by now, so their arguments are checked here too.
        ScriptParse parse = parseScript(source.value(), &runtime_->automation());
        if (!parse.ok()) {
            std::fprintf(stderr, "%s\n", parse.error.text().c_str());
            return 1;
        }
        host = std::make_unique<RuntimeAutomationHost>(*runtime_, *input_, control_);
        ScriptOutput output{[](std::string_view line) {
                                std::fwrite(line.data(), 1, line.size(), stdout);
                                std::fputc('\n', stdout);
                                std::fflush(stdout);
                            },
                            [](std::string_view line) {
                                std::fwrite(line.data(), 1, line.size(), stderr);
                                std::fputc('\n', stderr);
                            }};
        runner = std::make_unique<ScriptRunner>(std::move(parse.lines), *host, std::move(output));
    }

    placeWindow();
    if (!runtime_->loadSceneNow(0)) return 1;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    std::uint64_t frames = 0;
    int status = 0;
    while (true) {
        if (runner) {
            RunStatus s = runner->tick();
            if (s != RunStatus::Continue) {
                status = exitCodeOf(s);
                break;
            }
        }
        if (control_.quitRequested()) {
            status = control_.exitStatus();
            break;
        }
        if (stop.requested()) break;
        if (events_) {
            events_->pump(*graphics_->window, *input_, *ui_, control_);
            followWindow();
            // A resize lays the UI out for the new size in this very frame.
            syncScreenSize();
        }
        float seconds = static_cast<float>(kHeadlessFrameSeconds);
        if (!options_.headless) {
            auto now = Clock::now();
            // A frame after a stall (a dragged window) counts as at most a tenth of a second.
            seconds = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        runtime_->frame(seconds);
        if (graphics_->window && !options_.headless) {
            graphics_->window->swap();
            // With vertical sync off (or ignored by the driver) the loop would spin a core.
            paceFrame(last);
        }
        ++frames;
        if (options_.frames && frames >= *options_.frames) break;
    }
    if (settings_ && graphics_->window && !options_.headless) writeWindowPlacement(*settings_, placement_);
    if (settings_) settings_->flush();
    if (stop.requested()) log_.info("stopped by a signal; the settings are saved");
    return status;
}

}  // namespace engine
