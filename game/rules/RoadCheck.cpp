/*
 * Sets the shared outOfRoad flag on the player's entry, and rulesState in RulesModule.cpp reports
 * it.
 */
#include "game/rules/RoadCheck.h"

#include "engine/core/TypeRegistry.h"
#include "game/rules/PlayerTag.h"

namespace game {

void RoadCheck::Register(engine::TypeRegistry& types) { types.component<RoadCheck>("RoadCheck"); }

void RoadCheck::onTriggerEnter(engine::Object& other) {
    if (IsPlayer(other)) outOfRoad = true;
}

}  // namespace game
