#pragma once

#include "engine/core/Component.h"

namespace engine {
class Runtime;
}

namespace game {

// Whether the player has bought the removal of adverts. In the menu the garage's live flag
// knows it first (a purchase there counts at once); while driving the carried record holds
// it. The store stands above the advert front, so it hands itself to the runtime as this
// source instead of the front reaching up to it.
class RemovedAdsSource : public engine::Component {
public:
    virtual bool AdsRemoved() const = 0;

    // The source in charge, else the carried record; false when neither exists.
    static bool Removed(const engine::Runtime& runtime);

protected:
    void TakeCharge();
    void LetGo();
};

}  // namespace game
