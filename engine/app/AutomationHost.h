#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Expression.h"
#include "engine/app/ScriptStep.h"
#include "engine/core/Result.h"

namespace engine {

// What a script can ask of the running game through the engine: the generic steps. The
// application implements it on top of the scene runtime; tests implement it with a recording
// fake. Every call happens between frames, never while the scene is being updated. Paths are
// as written in the script (PathSyntax.h). A failure's message says what went wrong in the
// game's terms ("no object Canvas/Play", "unknown key Foo"); the runner adds the script line.
// The steps the game adds itself (Automation.h) do not go through the host.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;

    // The state line: scene, mode, coins, flags, panel shown... as one JSON object.
    virtual nlohmann::ordered_json state() = 0;
    virtual ObjectActivity activity(const std::string& path) = 0;

    // click = press + release on the same button in one gap between frames.
    virtual Result<> click(const std::string& path) = 0;
    virtual Result<> press(const std::string& path) = 0;
    virtual Result<> release(const std::string& path) = 0;
    virtual Result<> pointer(PointerPhase phase, double xPixels, double yPixels) = 0;
    virtual Result<> key(const std::string& name, bool down) = 0;
    virtual Result<> tilt(double x, double y, double z) = 0;

    // The current value of a component's field on an object, as JSON.
    virtual Result<nlohmann::json> get(const std::string& path, const FieldRef& field) = 0;
    // One line per object below path (the whole scene for an empty path).
    virtual Result<std::vector<std::string>> tree(const std::string& path) = 0;
    virtual Result<> screenshot(const std::string& file) = 0;

    // Called for the `quit` step before the runner reports the exit.
    virtual void quit() = 0;

    // Length of the frame that just ran, in seconds, unscaled by the game's time scale.
    virtual double frameTimeSeconds() = 0;
    // The same frame in game time (scaled; 0 while paused): what `wait Ns` counts.
    virtual double gameFrameSeconds() = 0;
};

}  // namespace engine
