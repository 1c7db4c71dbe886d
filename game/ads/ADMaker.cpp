/*
 * Turns the scene setting ShowTime into a call of ADManager::ShowAD from one of three hooks: awake
 * binds the button click, start asks once, onEnable asks at each enabling. No callback is passed,
 * so a pending video reward stays untouched.
 */
#include "game/ads/ADMaker.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/ads/ADManager.h"

namespace game {

void ADMaker::Register(engine::TypeRegistry& types) {
    types.component<ADMaker>("ADMaker").field("ShowTime", &ADMaker::ShowTime).field("AD", &ADMaker::AD);
}

void ADMaker::awake() {
    if (ShowTime != ADShowPoint::OnClick) return;
    auto* button = object().getComponent<engine::Button>();
    if (!button) return;
    // The listener holds a handle, so a click after this component is gone does nothing.
    engine::Handle<ADMaker> self(this);
    button->addListener([self] {
        if (ADMaker* maker = self.get()) ADManager::ShowAD(maker->runtime(), maker->AD);
    });
}

void ADMaker::start() {
    if (ShowTime == ADShowPoint::AtStart) ADManager::ShowAD(runtime(), AD);
}

void ADMaker::onEnable() {
    if (ShowTime == ADShowPoint::WhenEnabled) ADManager::ShowAD(runtime(), AD);
}

}  // namespace game
