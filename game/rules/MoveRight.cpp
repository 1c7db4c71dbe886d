/*
 * Works as MoveLeft does, but passes false to MoveRightLeftOn to choose the right turn; both
 * sensors hide the prompt with the same call.
 */
#include "game/rules/MoveRight.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/driving/GameUIManager.h"
#include "game/rules/PlayerTag.h"

namespace game {

void MoveRight::Register(engine::TypeRegistry& types) {
    types.component<MoveRight>("MoveRight").field("once", &MoveRight::once);
}

void MoveRight::onTriggerEnter(engine::Object& other) {
    if (!IsPlayer(other) || !once) return;
    if (GameUIManager* ui = GameUIManager::instance.get()) ui->MoveRightLeftOn(false);
    once = false;
}

void MoveRight::onTriggerExit(engine::Object& other) {
    // `once` is not tested here, so a sensor that showed no prompt still hides and removes itself.
    if (!IsPlayer(other)) return;
    if (GameUIManager* ui = GameUIManager::instance.get()) ui->MoveRightLeftOff();
    runtime().destroy(*this);
}

}  // namespace game
