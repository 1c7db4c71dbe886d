/*
 * Keeps one static flag true from the player's entry to the player's exit, which rulesState
 * reports as bayFront; other objects leave it alone.
 */
#include "game/rules/TriggerFront.h"

#include "engine/core/TypeRegistry.h"
#include "game/rules/PlayerTag.h"

namespace game {

void TriggerFront::Register(engine::TypeRegistry& types) { types.component<TriggerFront>("TriggerFront"); }

void TriggerFront::onTriggerEnter(engine::Object& other) {
    if (IsPlayer(other)) isColliding = true;
}

void TriggerFront::onTriggerExit(engine::Object& other) {
    if (IsPlayer(other)) isColliding = false;
}

}  // namespace game
