#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Expression.h"
#include "engine/app/ScriptStep.h"

namespace engine {

// Empty error = the request was carried out. The message says what went wrong in the game's
// terms ("no object Canvas/Play", "unknown key Foo"); the runner adds the script line.
struct HostResult {
    std::string error;

    bool ok() const { return error.empty(); }
    static HostResult success() { return {}; }
    static HostResult failure(std::string message) { return {std::move(message)}; }
};

struct HostValue {
    nlohmann::json value;
    std::string error;

    bool ok() const { return error.empty(); }
};

struct HostLines {
    std::vector<std::string> lines;
    std::string error;

    bool ok() const { return error.empty(); }
};

enum class AutopilotProgress { Driving, Finished, Failed };
struct AutopilotStatus {
    AutopilotProgress progress = AutopilotProgress::Driving;
    std::string message;  // why it failed
};

// What a script can ask of the running game. The application implements it on top of the
// scene runtime; tests implement it with a recording fake. Every call happens between frames,
// never while the scene is being updated. Paths are as written in the script (PathSyntax.h).
class AutomationHost {
public:
    virtual ~AutomationHost() = default;

    // The state line: scene, mode, coins, flags, panel shown... as one JSON object.
    virtual nlohmann::ordered_json state() = 0;
    virtual ObjectActivity activity(const std::string& path) = 0;

    // click = press + release on the same button in one gap between frames.
    virtual HostResult click(const std::string& path) = 0;
    virtual HostResult press(const std::string& path) = 0;
    virtual HostResult release(const std::string& path) = 0;
    virtual HostResult pointer(PointerPhase phase, double xPixels, double yPixels) = 0;
    virtual HostResult key(const std::string& name, bool down) = 0;
    virtual HostResult tilt(double x, double y, double z) = 0;

    // The current value of a component's field on an object, as JSON.
    virtual HostValue get(const std::string& path, const FieldRef& field) = 0;
    // One line per object below path (the whole scene for an empty path).
    virtual HostLines tree(const std::string& path) = 0;
    virtual HostResult screenshot(const std::string& file) = 0;

    // The autopilot drives the player's car over many frames: start, then polled once a frame
    // until it reports Finished or Failed; stopped by the runner when the script's timeout ends.
    virtual HostResult startAutopilot() = 0;
    virtual AutopilotStatus autopilotStatus() = 0;
    virtual void stopAutopilot() = 0;

    virtual HostValue text(const std::string& key) = 0;
    virtual HostResult language(const std::string& name) = 0;
    // Called for the `quit` step before the runner reports the exit.
    virtual void quit() = 0;

    // Length of the frame that just ran, in seconds, unscaled by the game's time scale.
    virtual double frameTimeSeconds() = 0;
    // The same frame in game time (scaled; 0 while paused): what `wait Ns` counts.
    virtual double gameFrameSeconds() = 0;
};

}  // namespace engine
