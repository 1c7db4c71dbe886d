/*
 * Keeps one static flag true from the player's entry to the player's exit, which rulesState
 * reports as bayBack; other objects leave it alone.
 */
#include "game/rules/TriggerBack.h"

#include "engine/core/TypeRegistry.h"
#include "game/rules/PlayerTag.h"

namespace game {

void TriggerBack::Register(engine::TypeRegistry& types) { types.component<TriggerBack>("TriggerBack"); }

void TriggerBack::onTriggerEnter(engine::Object& other) {
    if (IsPlayer(other)) isColliding = true;
}

void TriggerBack::onTriggerExit(engine::Object& other) {
    if (IsPlayer(other)) isColliding = false;
}

}  // namespace game
