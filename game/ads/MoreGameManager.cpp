/*
 * Asks the host at each enable whether the more-games button may stay, and forwards presses to it.
 */
#include "game/ads/MoreGameManager.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

void MoreGameManager::Register(engine::TypeRegistry& types) {
    types.component<MoreGameManager>("MoreGameManager")
        .field("TestValue", &MoreGameManager::TestValue)
        .field("FirstEnable", &MoreGameManager::FirstEnable)
        .operation("MoreGame", &MoreGameManager::MoreGame)
        .message("setMoreGame", &MoreGameManager::setMoreGame);
}

void MoreGameManager::onEnable() {
    AskHost("SetMoreGame", "setMoreGame");
    // The question above is repeated at every enable, but the listener is added once; a second one
    // would send each press to the host twice.
    if (FirstEnable) return;
    FirstEnable = true;
    if (auto* button = object().getComponent<engine::Button>()) {
        // The listener holds a handle instead of a raw pointer, so a press after the component is
        // gone does nothing.
        engine::Handle<MoreGameManager> self(this);
        button->addListener([self] {
            if (MoreGameManager* item = self.get()) item->MoreGame();
        });
    }
}

}  // namespace game
