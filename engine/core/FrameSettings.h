#pragma once

#include <chrono>

namespace engine {

// What the game may ask of the frame loop, as a runtime service. The loop applies a change
// before the next frame.
struct FrameSettings {
    // 0: do not wait for the display's refresh; 1: wait for every refresh.
    int vSyncCount = 1;
};

// The shortest a windowed frame may take: one refresh of the display (60 a second when the
// system does not say). With vertical sync the swap already waits that long; without it this
// keeps an idle menu from spinning a core. Rates outside 24..1000 are taken as unknown.
std::chrono::microseconds shortestFrame(int displayRefreshHz);

}  // namespace engine
