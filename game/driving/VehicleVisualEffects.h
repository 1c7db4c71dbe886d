#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The car's visual extras as far as the controls need them: the two indicator lamps the turn
// signals blink. The first one created is the instance (the player's car). When it starts it
// raises the car's tuning for the garage upgrades, once in the component's life, so a car that
// is disabled and enabled again keeps the values it drove with. The brake lights glow while
// the brake pedal is pressed past a tenth; their material is written only when that changes.
class VehicleVisualEffects : public engine::Component {
public:
    static inline engine::Handle<VehicleVisualEffects> instance;

    engine::Handle<engine::Object> signalRight;
    engine::Handle<engine::Object> signalLeft;
    engine::Handle<engine::Object> stopObject;  // hidden at start for good
    // The brake-light material; when the template names none, the car model's own is taken.
    std::shared_ptr<engine::Material> stopMat;

    static constexpr float kBrakingInput = 0.1f;
    static constexpr float kBrakeGlow = 0.8f;

    // The vehicle controller of the same car, taken when the component is enabled.
    engine::Handle<engine::VehicleController> m_vehicle;
    bool m_prevBrakes = false;

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
};

}  // namespace game
