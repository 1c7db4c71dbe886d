#pragma once

#include "engine/core/Component.h"

namespace engine {
class Runtime;
}

namespace game {

// The way from the garage into the store panel, taken when the coins fall short of a price.
// Menu navigation stands above the garage, so it hands itself to the runtime as this door
// instead of the garage reaching up to it; with no navigation the offer leads nowhere.
class StoreDoor : public engine::Component {
public:
    virtual void GoToStore() = 0;

    // The door of the menu now shown; nullptr when there is none, or from the moment it goes.
    static StoreDoor* Of(const engine::Runtime& runtime);

protected:
    // The navigation calls these when it takes charge of the menu and when it goes.
    void TakeCharge();
    void LetGo();
};

}  // namespace game
