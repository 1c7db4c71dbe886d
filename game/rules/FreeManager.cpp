/*
 * Keeps one FreeManager registered as the shared instance, and at start finds, wires and hides the
 * play button that FreeIconGames later shows.
 */
#include "game/rules/FreeManager.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/InstantiateManager.h"

namespace game {

void FreeManager::Register(engine::TypeRegistry& types) {
    types.component<FreeManager>("FreeManager")
        .field("description", &FreeManager::description)
        .operation("Play", &FreeManager::Play);
}

void FreeManager::awake() {
    if (instance && instance.get() != this) {
        runtime().destroy(object());
        return;
    }
    instance = engine::Handle<FreeManager>(this);
}

void FreeManager::onDestroy() {
    // A duplicate rejected in awake also ends up here, and must not clear the registration of the
    // one that stays.
    if (instance.get() == this) instance.reset();
}

void FreeManager::start() {
    for (const auto& child : object().children()) {
        engine::Object* o = child.get();
        engine::Button* button = o ? o->getComponentInChildren<engine::Button>(true) : nullptr;
        if (!button) continue;
        playButton = engine::Handle<engine::Button>(button);
        engine::Handle<FreeManager> self(this);
        // The listener holds a handle instead of `this`, so a press after the manager is gone does
        // nothing.
        button->addListener([self] {
            if (FreeManager* manager = self.get()) manager->Play();
        });
        button->object().setActive(false);
        break;
    }
    if (const InstantiateManager* setUp = InstantiateManager::instance.get()) currentCar = setUp->currentCar;
}

}  // namespace game
