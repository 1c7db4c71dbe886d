#include "engine/app/Application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>

#include "engine/app/RuntimeAutomationHost.h"
#include "engine/app/Script.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/ScriptSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenDriver.h"
#include "engine/input/Input.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsStore.h"

namespace engine {

namespace {
std::uint32_t chooseSeed(const AppOptions& options) {
    if (options.seed) return static_cast<std::uint32_t>(*options.seed);
    return static_cast<std::uint32_t>(std::random_device{}());
}
}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {
    log_.setLevel(options_.logLevel);
    RuntimeConfig config;
    config.contentDir = options_.contentDir;
    config.seed = chooseSeed(options_);
    runtime_ = std::make_unique<Runtime>(config, log_);
    runtime_->provide(&control_);
    runtime_->provide(&gameAutomation_);
    input_ = &runtime_->addSystem(std::make_unique<Input>());
    // Tweens run in the tween phase of the frame, audio follows with the frame's sounds.
    runtime_->addSystem(std::make_unique<TweenDriver>());
    AudioSystemDef audio;
    // Headless runs open no device at all, but still record every sound played.
    if (options_.headless) audio.device.backend = AudioBackend::Null;
    runtime_->addSystem(std::make_unique<AudioSystem>(*runtime_, audio));
    registerAudioTypes(runtime_->types());
}

Application::~Application() {
    // Scene objects may still use the store in their last hooks.
    runtime_.reset();
    settings_.reset();
}

bool Application::openDataDirectory() {
    DataDirectorySources sources;
    if (!options_.dataDir.empty()) sources.dataDirOption = options_.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) sources.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME")) sources.home = home;
    DataDirectoryResult dir = prepareDataDirectory(sources);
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
    dataDirectory_ = dir.directory;
    runtime_->provide(&dataDirectory_);
    return true;
}

void Application::registerEngineState() {
    Runtime& rt = *runtime_;
    auto& state = rt.state();
    state.add("scene", [&rt] { return nlohmann::ordered_json(rt.activeScene()); });
    state.add("frame", [&rt] { return nlohmann::ordered_json(rt.time().frameCount); });
    state.add("time", [&rt] { return nlohmann::ordered_json(rt.time().time); });
    state.add("timeScale", [&rt] { return nlohmann::ordered_json(rt.time().timeScale); });
}

int Application::run(const GameSetup& setup) {
    if (!openDataDirectory()) return 1;
    registerEngineState();
    if (setup) setup(*this);

    std::unique_ptr<RuntimeAutomationHost> host;
    std::unique_ptr<ScriptRunner> runner;
    if (!options_.scriptPath.empty()) {
        ScriptSource source = readScriptSource(options_.scriptPath, std::cin);
        if (!source.ok()) {
            std::fprintf(stderr, "script: %s\n", source.error.c_str());
            return 1;
        }
        ScriptParse parse = parseScript(source.text);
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
        float seconds = static_cast<float>(kHeadlessFrameSeconds);
        if (!options_.headless) {
            auto now = Clock::now();
            // A frame after a stall (a dragged window) counts as at most a tenth of a second.
            seconds = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        runtime_->frame(seconds);
        ++frames;
        if (options_.frames && frames >= *options_.frames) break;
    }
    if (settings_) settings_->flush();
    return status;
}

}  // namespace engine
