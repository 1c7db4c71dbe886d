/*
 * Sets up an engine runtime with the game's modules, the null audio backend and drawing switched
 * off, so that content can be loaded as in play. Log messages of warning level and above go into
 * warnings_, which takeWarnings hands over and empties. Settings are kept in a temporary directory
 * that lives as long as the harness.
 */
#include "tools/contentcheck/GameHarness.h"

#include <cstdint>
#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeMesh.h"
#include "engine/traffic/TrafficTypes.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/vehicle/VehicleController.h"
#include "game/GameModules.h"

namespace contentcheck {

GameHarness::GameHarness(std::filesystem::path contentDir, engine::Renderer* drawing)
    : contentDir_(std::move(contentDir)), drawing_(drawing) {
    // Tests make several harnesses in one process: each gets a directory of its own.
    dataDirectory_ = std::filesystem::temp_directory_path() /
                     ("contentcheck-" + std::to_string(::getpid()) + "-" +
                      std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // Process ids and addresses are reused, so a directory left by an earlier run may bear this
    // name; its settings would otherwise carry over.
    std::filesystem::remove_all(dataDirectory_);
    std::filesystem::create_directories(dataDirectory_);
    log_.setQuiet(true);
    // The capture is set before the store opens, so warnings about the settings file are kept as
    // well. It holds `this`, so the harness must stay at one address.
    log_.setCapture([this](engine::LogLevel level, std::string_view text) {
        if (level >= engine::LogLevel::Warning) warnings_.emplace_back(text);
    });
    store_ = engine::SettingsStore::open(engine::settingsFile(dataDirectory_), log_);

    engine::RuntimeConfig config;
    config.contentDir = contentDir_;
    runtime_ = std::make_unique<engine::Runtime>(config, log_);
    runtime_->provide(store_.get());
    dataFolder_.path = dataDirectory_;
    runtime_->provide(&dataFolder_);
    runtime_->addSystem(std::make_unique<engine::Input>());
    // The size is fixed, so that what the UI is given does not depend on the machine.
    runtime_->addSystem(std::make_unique<engine::UiSystem>()).setScreenSize({1280.0f, 720.0f});
    engine::registerUiTypes(runtime_->types());
    runtime_->addSystem(std::make_unique<engine::PhysicsSystem>());
    engine::registerPhysicsTypes(runtime_->types());
    engine::registerVehicleTypes(runtime_->types());
    engine::registerTrafficTypes(runtime_->types());
    runtime_->addSystem(std::make_unique<engine::TweenDriver>());
    engine::AudioSystemDef audio;
    audio.device.backend = engine::AudioBackend::Null;
    runtime_->addSystem(std::make_unique<engine::AudioSystem>(*runtime_, audio));
    engine::registerAudioTypes(runtime_->types());
    // Frames draw nothing; a picture is drawn only when one is captured.
    runtime_->addSystem(std::make_unique<engine::RenderSystem>(renderer())).setDrawing(false);
    engine::registerRenderTypes(runtime_->types());
    engine::registerShapeMeshType(runtime_->types());
    game::RegisterGameModules(*runtime_, [](const char*) -> const char* { return nullptr; });
}

GameHarness::~GameHarness() {
    // The runtime was given a bare pointer to the store, so it has to go first.
    runtime_.reset();
    store_.reset();
    std::error_code ignored;
    // The error_code form is used because an exception leaving a destructor would end the program.
    std::filesystem::remove_all(dataDirectory_, ignored);
}

std::vector<std::string> GameHarness::takeWarnings() {
    std::vector<std::string> out;
    out.swap(warnings_);
    return out;
}

// The step is fixed at a sixtieth of a second, however long the frame really takes.
void GameHarness::frame() { runtime_->frame(1.0f / 60.0f); }

}  // namespace contentcheck
