/*
 * Animates the object's scale as it is enabled and disabled, through the shared tween driver, or
 * in one jump where there is no driver. awake() has to find the rectangle first, because scaleTo()
 * does nothing without it.
 */
#include "game/driving/TextAnim.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"

namespace game {

void TextAnim::Register(engine::TypeRegistry& types) { types.component<TextAnim>("TextAnim"); }

void TextAnim::awake() {
    thisRect = engine::Handle<engine::RectTransform>(object().getComponent<engine::RectTransform>());
}

void TextAnim::onEnable() { scaleTo(1.0f); }
void TextAnim::onDisable() { scaleTo(0.0f); }

void TextAnim::scaleTo(float scale) {
    engine::RectTransform* rect = thisRect.get();
    if (!rect) return;
    const glm::vec3 to(scale);
    auto* driver = runtime().service<engine::TweenDriver>();
    if (!driver) {
        rect->object().transform().localScale = to;
        return;
    }
    // The old tween goes first, or both would write the same scale.
    driver->tweens().cancel(scaling_);
    engine::TweenDef def;
    def.durationSeconds = kScaleSeconds;
    scaling_ = engine::tweenLocalScale(driver->tweens(), rect->object(), to, def);
}

}  // namespace game
