#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/vehicle/VehicleController.h"

#include <glm/vec3.hpp>

namespace engine {
class TypeRegistry;
}

namespace game {

// The car's visual extras: the two indicator lamps the turn signals blink, the cabin the
// driver's-seat camera shows, and the steering-wheel model turning with the front wheels. The first one created is the instance (the player's car). When it starts it
// raises the car's tuning for the garage upgrades, once in the component's life, so a car that
// is disabled and enabled again keeps the values it drove with. The brake lights glow while
// the brake pedal is pressed past a tenth; their material is written only when that changes.
class VehicleVisualEffects : public engine::Component {
public:
    static inline engine::Handle<VehicleVisualEffects> instance;

    engine::Handle<engine::Object> signalRight;
    engine::Handle<engine::Object> signalLeft;
    engine::Handle<engine::Object> stopObject;  // hidden at start for good
    // The cabin with the dashboard, shown only from the driver's seat; the car model's own when
    // the template names none.
    engine::Handle<engine::Object> interior;
    // The steering-wheel model; the car model's own when the template names none. Optional.
    engine::Handle<engine::Object> steeringWheel;
    // The model's turn from full left to full right lock.
    float degreesOfRotation = 420.0f;
    // The brake-light material; when the template names none, the car model's own is taken.
    std::shared_ptr<engine::Material> stopMat;

    static constexpr float kBrakingInput = 0.1f;
    static constexpr float kBrakeGlow = 0.8f;

    // The vehicle controller of the same car, taken when the component is enabled.
    engine::Handle<engine::VehicleController> m_vehicle;
    bool m_prevBrakes = false;

    // The steering-wheel model's z rotation for a steer angle: straight when the car cannot steer.
    static float SteeringWheelDegrees(float degreesOfRotation, float steerDegrees, float maxSteerDegrees);

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

private:
    void takeModelParts();
    void turnSteeringWheel(const engine::VehicleController& vehicle);

    glm::vec3 wheelRestDegrees_{0.0f};  // the model's own x and y, kept while z turns
    bool wheelRestTaken_ = false;
};

}  // namespace game
