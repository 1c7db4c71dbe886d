/*
 * Starts an endless bob on the arrow's first child at awake, and removes the whole arrow once the
 * player enters its trigger.
 */
#include "game/rules/ArrowAnimation.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"
#include "game/rules/PlayerTag.h"

namespace game {

void ArrowAnimation::Register(engine::TypeRegistry& types) { types.component<ArrowAnimation>("ArrowAnimation"); }

void ArrowAnimation::awake() {
    const auto& children = object().children();
    childMesh = children.empty() ? engine::Handle<engine::Object>() : children.front();
    engine::Object* mesh = childMesh.get();
    auto* driver = runtime().service<engine::TweenDriver>();
    // Without a child or a tween driver the arrow stands still, but its trigger goes on working,
    // since onTriggerEnter needs neither.
    if (!mesh || !driver) return;
    engine::TweenDef bob;
    bob.durationSeconds = kBobSeconds;
    bob.plays = engine::kTweenForever;
    bob.loop = engine::TweenLoop::BackAndForth;
    engine::tweenLocalPositionAxis(driver->tweens(), *mesh, 1, kBobHeight, bob);
}

void ArrowAnimation::onTriggerEnter(engine::Object& other) {
    if (IsPlayer(other)) runtime().destroy(object());
}

}  // namespace game
