/*
 * Spins the checkpoint marker and reports the player's arrival to GameManager::NextPoint, with
 * `next` as the latch between an enter and the following exit.
 */
#include "game/rules/CheckpointPoint.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"
#include "game/rules/GameManager.h"
#include "game/rules/PlayerTag.h"

namespace game {

void CheckpointPoint::Register(engine::TypeRegistry& types) {
    types.component<CheckpointPoint>("CheckpointPoint").field("next", &CheckpointPoint::next);
}

void CheckpointPoint::awake() {
    next = true;
    auto* driver = runtime().service<engine::TweenDriver>();
    if (!driver) return;
    engine::TweenDef spin;
    spin.durationSeconds = kTurnSeconds;
    spin.plays = engine::kTweenForever;
    spin.loop = engine::TweenLoop::Restart;
    // A turn of 360 degrees in 2.5 s is 144 degrees a second; being a full turn, it restarts
    // without a visible jump.
    engine::tweenYawBy(driver->tweens(), object(), 360.0f, spin);
}

void CheckpointPoint::onTriggerEnter(engine::Object& other) {
    if (!IsPlayer(other) || !next) return;
    // Cleared before the call, because NextPoint may move or hide this marker.
    next = false;
    if (GameManager* rules = GameManager::instance.get()) rules->NextPoint();
}

void CheckpointPoint::onTriggerExit(engine::Object& other) {
    if (IsPlayer(other)) next = true;
}

}  // namespace game
