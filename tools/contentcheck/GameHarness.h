#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/render/NullRenderer.h"

namespace engine {
class Runtime;
class SettingsStore;
}  // namespace engine

namespace contentcheck {

// The game as the application sets it up, minus the window and the sound card: every engine
// system and every game module registered, a settings store in a data directory of its own
// (removed again), and a renderer that keeps nothing unless one that draws is given (it must
// outlive the harness). Every warning and error the log receives is
// kept, so a check can turn "the load went on after a damaged field" into a problem.
class GameHarness {
public:
    explicit GameHarness(std::filesystem::path contentDir, engine::Renderer* drawing = nullptr);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::Log& log() { return log_; }
    engine::Renderer& renderer() { return drawing_ ? *drawing_ : renderer_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // The warnings and errors logged since the last call.
    std::vector<std::string> takeWarnings();
    void frame();

private:
    std::filesystem::path contentDir_;
    std::filesystem::path dataDirectory_;
    engine::DataDirectory dataFolder_;
    engine::Log log_;
    std::vector<std::string> warnings_;
    std::unique_ptr<engine::SettingsStore> store_;
    engine::NullRenderer renderer_;
    engine::Renderer* drawing_ = nullptr;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace contentcheck
