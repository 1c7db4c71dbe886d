#pragma once

#include "engine/core/System.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Runs a TweenSystem in the runtime's tween phase (after lateUpdate, before render): game-time
// tweens with the frame's scaled time, unscaled ones with real time. Added with addSystem, it
// is the service components reach for `tweens()`.
class TweenDriver : public System {
public:
    TweenSystem& tweens() { return tweens_; }
    void tweens(Runtime& runtime, float scaledSeconds, float unscaledSeconds) override;

private:
    TweenSystem tweens_;
};

}  // namespace engine
