/*
 * Walks two lists of object handles and sets their active state as the player's car enters and
 * leaves.
 */
#include "game/rules/OnOffObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/rules/PlayerTag.h"

namespace game {

namespace {
// Handles that resolve to no object are skipped, so one missing entry does not stop the rest.
void setAllActive(const std::vector<engine::Handle<engine::Object>>& objects, bool active) {
    for (const auto& handle : objects)
        if (engine::Object* o = handle.get()) o->setActive(active);
}
}  // namespace

void OnOffObject::Register(engine::TypeRegistry& types) {
    types.component<OnOffObject>("OnOffObject")
        .field("disableObjects", &OnOffObject::disableObjects)
        .field("enableObjects", &OnOffObject::enableObjects);
}

void OnOffObject::onTriggerEnter(engine::Object& other) {
    if (!IsPlayer(other)) return;
    setAllActive(disableObjects, false);
    // Runs after the disabling pass, so an object in both lists ends up active on entry.
    setAllActive(enableObjects, true);
    runtime().log().info("disabled: " + name());
}

void OnOffObject::onTriggerExit(engine::Object& other) {
    if (!IsPlayer(other)) return;
    setAllActive(enableObjects, false);
    runtime().log().info("enabled: " + name());
}

}  // namespace game
