/*
 * Turns a display's refresh rate into a minimum frame time in whole microseconds, rounded down.
 */
#include "engine/core/FrameSettings.h"

namespace engine {

std::chrono::microseconds shortestFrame(int displayRefreshHz) {
    constexpr int kUnknownRefreshHz = 60;
    // A rate of 144 gives 6944 microseconds; 0 falls back to 60 and gives 16666.
    const int hz = displayRefreshHz >= 24 && displayRefreshHz <= 1000 ? displayRefreshHz : kUnknownRefreshHz;
    return std::chrono::microseconds(1'000'000 / hz);
}

}  // namespace engine
