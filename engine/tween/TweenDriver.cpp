/*
 * Passes the frame's scaled and unscaled seconds on to the TweenSystem.
 */
#include "engine/tween/TweenDriver.h"

namespace engine {

void TweenDriver::tweens(Runtime&, float scaledSeconds, float unscaledSeconds) {
    tweens_.update(scaledSeconds, unscaledSeconds);
}

}  // namespace engine
