/*
 * Passes the player car's entry and exit on to the live GameUIManager as prompt on and prompt off;
 * without one the prompt calls are skipped.
 */
#include "game/rules/MoveForward.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/driving/GameUIManager.h"
#include "game/rules/PlayerTag.h"

namespace game {

void MoveForward::Register(engine::TypeRegistry& types) { types.component<MoveForward>("MoveForward"); }

void MoveForward::onTriggerEnter(engine::Object& other) {
    if (!IsPlayer(other)) return;
    if (GameUIManager* ui = GameUIManager::instance.get()) ui->MoveForwardOn();
}

void MoveForward::onTriggerExit(engine::Object& other) {
    if (!IsPlayer(other)) return;
    if (GameUIManager* ui = GameUIManager::instance.get()) ui->MoveForwardOff();
    // Runs whether or not a GameUIManager was there to take the call above.
    runtime().destroy(*this);
}

}  // namespace game
