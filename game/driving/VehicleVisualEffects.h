#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The car's visual extras as far as the controls need them: the two indicator lamps the turn
// signals blink. The first one created is the instance (the player's car); brake lights and
// the interior join this class later.
class VehicleVisualEffects : public engine::Component {
public:
    static inline engine::Handle<VehicleVisualEffects> instance;

    engine::Handle<engine::Object> signalRight;
    engine::Handle<engine::Object> signalLeft;

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
};

}  // namespace game
