#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/AppControl.h"
#include "engine/app/AppOptions.h"
#include "engine/core/FrameSettings.h"
#include "engine/io/LinkOpener.h"
#include "engine/app/WindowPlacement.h"
#include "engine/app/UiAutomation.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"

namespace engine {

class Runtime;
class Input;
class SettingsStore;
class UiSystem;
class RenderSystem;
class UiRenderer;
class SdlEvents;
struct Graphics;

// The program: opens the settings store in the data directory, makes the runtime and the
// engine's systems, lets the game register itself, loads scene 0 and runs the frame loop
// (windowed, or headless at a fixed 1/60 s a frame), with the automation script if one is given.
class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The game's own set-up: its component types, its services, its state fields and script
    // steps (Runtime::automation), all before the script is read.
    using GameSetup = std::function<void(Application&)>;
    // Returns the process exit status: 0 normally, 1 when a script step fails or start-up fails.
    int run(const GameSetup& setup);

    Runtime& runtime() { return *runtime_; }
    Log& log() { return log_; }
    const AppOptions& options() const { return options_; }
    SettingsStore* settings() { return settings_.get(); }

private:
    bool openDataDirectory();
    DataDirectorySources dataSources() const;
    void registerEngineState();
    void setUpUiAutomation();
    void openGraphics();
    void syncScreenSize();
    // The window as it was left last time; then, each frame, what to remember of it.
    void placeWindow();
    void followWindow();
    void paceFrame(std::chrono::steady_clock::time_point frameStart);

    AppOptions options_;
    Log log_;
    AppControl control_;
    FrameSettings frameSettings_;
    int appliedVsync_ = 1;
    WindowPlacement placement_;
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Runtime> runtime_;
    Input* input_ = nullptr;
    UiSystem* ui_ = nullptr;
    UiAutomation uiAutomation_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<UiRenderer> uiRenderer_;
    std::unique_ptr<SdlEvents> events_;
    RenderSystem* render_ = nullptr;
    DataDirectory dataDirectory_;
};

}  // namespace engine
