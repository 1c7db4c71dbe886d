/*
 * Asks the live GameUIManager for the left-turn prompt on the player's first entry and hides it on
 * exit.
 */
#include "game/rules/MoveLeft.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/driving/GameUIManager.h"
#include "game/rules/PlayerTag.h"

namespace game {

void MoveLeft::Register(engine::TypeRegistry& types) {
    types.component<MoveLeft>("MoveLeft").field("once", &MoveLeft::once);
}

void MoveLeft::onTriggerEnter(engine::Object& other) {
    if (!IsPlayer(other) || !once) return;
    if (GameUIManager* ui = GameUIManager::instance.get()) ui->MoveRightLeftOn(true);
    // Cleared even when no GameUIManager was live, so a prompt missed that way is not tried on a
    // later entry.
    once = false;
}

void MoveLeft::onTriggerExit(engine::Object& other) {
    if (!IsPlayer(other)) return;
    if (GameUIManager* ui = GameUIManager::instance.get()) ui->MoveRightLeftOff();
    runtime().destroy(*this);
}

}  // namespace game
