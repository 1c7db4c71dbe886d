#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Headless runs step the game by this much every frame, whatever the wall clock says, so a
// run is the same on a fast and a slow machine.
inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

// What the command line of build/game asks for. Defaults are a windowed 1280x720 game.
struct AppOptions {
    bool headless = false;
    std::string dataDir;     // empty: the platform's per-user data folder
    std::string contentDir;  // the repository's content/ unless given
    std::string scriptPath;  // empty: no script; "-": standard input
    std::optional<std::uint64_t> frames;  // quit after this many frames
    std::optional<std::uint64_t> seed;    // empty: seeded from the clock
    LogLevel logLevel = LogLevel::Info;
    int widthPixels = 1280;
    int heightPixels = 720;
    bool fullscreen = false;
    // Set when the command line gave a size or asked for fullscreen: that beats the window's
    // remembered size and state.
    bool sizeGiven = false;
    bool fullscreenGiven = false;
    std::string caFile;      // PEM certificates trusted besides the system store; empty: none
    std::string onlineBase;  // replaces scheme, host and port of the online documents; empty: none
    std::string advertHost;  // "desktop", "script", "silent"; empty: silent headless, desktop otherwise
};

}  // namespace engine
