/*
 * Starts one endless yaw tween on its object and cancels it on destruction, with spin_ carrying
 * the tween's id from one to the other.
 */
#include "game/menu/IconRotate.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"

namespace game {

void IconRotate::Register(engine::TypeRegistry& types) { types.component<IconRotate>("IconRotate"); }

void IconRotate::start() {
    auto* driver = runtime().service<engine::TweenDriver>();
    // Without a tween driver the icon simply stays still.
    if (!driver) return;
    engine::TweenDef def;
    def.durationSeconds = kTurnSeconds;
    def.plays = engine::kTweenForever;
    // The jump back to the start does not show, because a turn of 360 degrees ends facing the way
    // it began.
    def.loop = engine::TweenLoop::Restart;
    spin_ = engine::tweenYawBy(driver->tweens(), object(), kTurnDegrees, def);
}

void IconRotate::onDestroy() {
    if (auto* driver = runtime().service<engine::TweenDriver>()) driver->tweens().cancel(spin_);
}

}  // namespace game
