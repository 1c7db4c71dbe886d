/*
 * Raises isRedLight on the live GameManager when the player's car enters; being a flag and not a
 * count, it reads the same after several lights.
 */
#include "game/rules/LightRed.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/rules/GameManager.h"
#include "game/rules/PlayerTag.h"

namespace game {

void LightRed::Register(engine::TypeRegistry& types) { types.component<LightRed>("LightRed"); }

void LightRed::onTriggerEnter(engine::Object& other) {
    if (!IsPlayer(other)) return;
    if (GameManager* rules = GameManager::instance.get()) rules->isRedLight = true;
    runtime().destroy(*this);
}

}  // namespace game
