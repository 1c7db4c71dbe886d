/*
 * Adds one to trafficLightCount on the live GameManager when the player's car enters; with no
 * manager nothing is counted, yet the sensor is still removed.
 */
#include "game/rules/LightGreen.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/rules/GameManager.h"
#include "game/rules/PlayerTag.h"

namespace game {

void LightGreen::Register(engine::TypeRegistry& types) { types.component<LightGreen>("LightGreen"); }

void LightGreen::onTriggerEnter(engine::Object& other) {
    if (!IsPlayer(other)) return;
    if (GameManager* rules = GameManager::instance.get()) ++rules->trafficLightCount;
    runtime().destroy(*this);
}

}  // namespace game
