/*
 * Asks the host at each enable whether the privacy-policy button may stay, and tells it about
 * presses.
 */
#include "game/ads/PolicyManager.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

void PolicyManager::Register(engine::TypeRegistry& types) {
    types.component<PolicyManager>("PolicyManager")
        .field("TestValue", &PolicyManager::TestValue)
        .field("FirstEnable", &PolicyManager::FirstEnable)
        .operation("Policy", &PolicyManager::Policy)
        .message("setPolicy", &PolicyManager::setPolicy);
}

void PolicyManager::onEnable() {
    AskHost("SetPolicy", "setPolicy");
    // Only the question is asked again on later enables. Adding the listener again would report
    // one press several times.
    if (FirstEnable) return;
    FirstEnable = true;
    if (auto* button = object().getComponent<engine::Button>()) {
        // The lambda can outlive this component, so it resolves a handle at each press and does
        // nothing when the component is gone.
        engine::Handle<PolicyManager> self(this);
        button->addListener([self] {
            if (PolicyManager* item = self.get()) item->Policy();
        });
    }
}

}  // namespace game
