#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"

namespace engine {

enum class TweenLoop {
    Restart,      // every play runs from -> to
    BackAndForth  // odd plays run from -> to, even plays to -> from
};

// Which clock a tween follows: game time stops at time scale 0 (a paused game freezes its
// tweens), unscaled time keeps running (menus animating over a paused drive).
enum class TweenClock { Game, Unscaled };

inline constexpr int kTweenForever = -1;

struct TweenDef {
    float durationSeconds = 1.0f;
    // Waited once, before the first play; loops follow each other without a gap.
    float delaySeconds = 0.0f;
    EaseCurve curve = EaseCurve::Linear;
    // Number of plays: 1 plays once, kTweenForever never ends. Zero or other negatives count as 1.
    int plays = 1;
    TweenLoop loop = TweenLoop::Restart;
    TweenClock clock = TweenClock::Game;
    // Called once after the final value was set. Never called for a cancelled tween or one
    // whose target died.
    std::function<void()> onComplete;
    // Checked before every step; once it returns false the tween ends silently. Empty means
    // the target lives as long as the tween.
    std::function<bool()> alive;
    // Tweens that share a non-zero group can be stopped together (TweenSystem::cancelGroup):
    // a new slide of a widget replaces the one still running on it instead of racing it.
    std::uint64_t group = 0;
};

}  // namespace engine
