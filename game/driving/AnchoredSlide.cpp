/*
 * Moves a rectangle's anchored x through the runtime's tween driver, or sets it directly when
 * there is none; a handle that no longer resolves does nothing.
 */
#include "game/driving/AnchoredSlide.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"

namespace game {

void slideAnchoredX(engine::Runtime& runtime, const engine::Handle<engine::RectTransform>& rect, float x,
                    float durationSeconds, engine::EaseCurve curve) {
    engine::RectTransform* r = rect.get();
    if (!r) return;
    auto* driver = runtime.service<engine::TweenDriver>();
    if (!driver) {
        r->anchoredPosition.x = x;
        return;
    }
    engine::TweenDef def;
    def.durationSeconds = durationSeconds;
    def.curve = curve;
    // The setter captures the handle by value and resolves it at every step, because r could
    // dangle in later frames.
    driver->tweens().tween(
        r->anchoredPosition.x, x,
        [rect](float value) {
            if (engine::RectTransform* target = rect.get()) target->anchoredPosition.x = value;
        },
        engine::aliveWhile(def, rect));
}

}  // namespace game
