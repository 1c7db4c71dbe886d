#pragma once

#include <cstdint>

namespace engine {

// The clocks of one frame. Game time (`time`, `deltaTime`) is scaled by `timeScale`; at 0 the
// physics, timed waits and game-time tweens stop while per-frame calls go on.
struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;          // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // scaled seconds since the start
    double unscaledTime = 0.0;
    float fixedDeltaTime = 0.02f;    // one physics step
    int maxStepsPerFrame = 8;        // catch-up bound after a slow frame
    std::uint64_t frameCount = 0;    // frames begun so far; the first frame is 1
    // How far this frame has run from the last physics step towards the next, 0 to 1: the
    // picture shows what moves in steps this far between its last two step poses. It stands
    // still with the physics at time scale 0.
    float stepBlend = 1.0f;
};

}  // namespace engine
