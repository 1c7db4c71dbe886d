#pragma once

#include "engine/core/Handle.h"
#include "engine/tween/Easing.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Runtime;
}

namespace game {

// Tweens a rectangle's anchored x on game time from where it is now. Without a tween driver
// (a bare runtime) the rectangle lands at once, so callers never depend on one being present.
// The tween ends silently once the rectangle is destroyed.
void slideAnchoredX(engine::Runtime& runtime, const engine::Handle<engine::RectTransform>& rect, float x,
                    float durationSeconds, engine::EaseCurve curve);

}  // namespace game
