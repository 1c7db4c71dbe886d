#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The car's visual extras as far as the controls need them: the two indicator lamps the turn
// signals blink. The first one created is the instance (the player's car). When it starts it
// raises the car's tuning for the garage upgrades, once in the component's life, so a car that
// is disabled and enabled again keeps the values it drove with.
class VehicleVisualEffects : public engine::Component {
public:
    static inline engine::Handle<VehicleVisualEffects> instance;

    engine::Handle<engine::Object> signalRight;
    engine::Handle<engine::Object> signalLeft;

    // The vehicle controller of the same car, taken when the component is enabled.
    engine::Handle<engine::VehicleController> m_vehicle;

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
};

}  // namespace game
