/*
 * Carries a car's simulation state over to its model: the steering wheel follows the steer angle
 * and the brake-light material follows the brake input. Model parts are looked up in awake() and
 * again in start(), because the car model may not be built the first time. onEnable() finds the
 * vehicle controller that start() needs for the upgrades and update() polls every frame; without
 * one, neither the wheel nor the lights change.
 */
#include "game/driving/VehicleVisualEffects.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/assets/CarModel.h"
#include "game/driving/CarUpgrades.h"
#include "game/shared/PersistentData.h"

namespace game {

void VehicleVisualEffects::Register(engine::TypeRegistry& types) {
    types.component<VehicleVisualEffects>("VehicleVisualEffects")
        .field("signalRight", &VehicleVisualEffects::signalRight)
        .field("signalLeft", &VehicleVisualEffects::signalLeft)
        .field("stopObject", &VehicleVisualEffects::stopObject)
        .field("interior", &VehicleVisualEffects::interior)
        .field("steeringWheel", &VehicleVisualEffects::steeringWheel)
        .field("degreesOfRotation", &VehicleVisualEffects::degreesOfRotation);
}

void VehicleVisualEffects::awake() {
    if (!instance) instance = engine::Handle<VehicleVisualEffects>(this);
    takeModelParts();
}

void VehicleVisualEffects::takeModelParts() {
    auto* model = object().getComponent<CarModel>();
    if (!model || !model->built()) return;
    // Only empty handles are filled, so parts named by the template win and the second call from
    // start() replaces nothing.
    if (!interior) interior = engine::Handle<engine::Object>(model->interior());
    if (!steeringWheel) steeringWheel = engine::Handle<engine::Object>(model->steeringWheel());
}

float VehicleVisualEffects::SteeringWheelDegrees(float degrees, float steerDegrees, float maxSteerDegrees) {
    // The negated test also keeps a NaN maximum straight.
    if (!(maxSteerDegrees > 0.0f)) return 0.0f;
    // `degrees` spans lock to lock, so each side gets half, with the sign reversed. With 420
    // degrees and a steer angle of 15 out of 30, z is 420 * -0.5 * 15 / 30 = -105; full lock gives
    // -210.
    const float z = degrees * -0.5f * steerDegrees / maxSteerDegrees;
    // An infinite or NaN input ends up here as a non-finite z and leaves the wheel straight, so no
    // broken rotation reaches the model.
    return std::isfinite(z) ? z : 0.0f;
}

void VehicleVisualEffects::turnSteeringWheel(const engine::VehicleController& vehicle) {
    engine::Object* wheel = steeringWheel.get();
    if (!wheel) return;
    // The rest pose is read once, before the first turn. Reading it back from an already turned
    // wheel could yield other x and y angles for the same orientation.
    if (!wheelRestTaken_) {
        wheelRestDegrees_ = engine::Transform::toEulerDegrees(wheel->transform().localRotation);
        wheelRestTaken_ = true;
    }
    const float z = SteeringWheelDegrees(degreesOfRotation, vehicle.steerAngle(), vehicle.maxSteerAngle());
    // z is set outright and not added to the model's own z, so driving straight ahead means z = 0.
    wheel->transform().localRotation = engine::Transform::fromEulerDegrees({wheelRestDegrees_.x, wheelRestDegrees_.y, z});
}

}  // namespace game

namespace game {

void VehicleVisualEffects::onEnable() {
    auto* vehicle = object().getComponent<engine::VehicleController>();
    // The controller may sit on a child object; one on this object takes precedence.
    if (!vehicle) vehicle = object().getComponentInChildren<engine::VehicleController>();
    m_vehicle = engine::Handle<engine::VehicleController>(vehicle);
}

void VehicleVisualEffects::start() {
    if (engine::Object* stop = stopObject.get()) stop->setActive(false);
    takeModelParts();
    if (!stopMat) {
        if (auto* model = object().getComponent<CarModel>()) stopMat = model->brakeLightMaterial();
    }
    if (stopMat) stopMat->emission = 0.0f;
    // Has to agree with the emission just set to 0. If it stayed true while the pedal was down,
    // update() would see no change and leave the lights dark.
    m_prevBrakes = false;

    // start runs once per component, which is what keeps the upgrades from stacking.
    PersistentData* data = PersistentData::instance.get();
    engine::VehicleController* vehicle = m_vehicle.get();
    if (!data || !vehicle) return;
    vehicle->tuning = applyUpgrades(
        vehicle->tuning, {data->isEngineUpgraded, data->isBrakeUpgraded, data->isHandlingUpgraded});
}

void VehicleVisualEffects::update() {
    engine::VehicleController* vehicle = m_vehicle.get();
    if (!vehicle) return;
    // Comes before the brake check, whose early return ends the frame whenever the braking state
    // is unchanged.
    turnSteeringWheel(*vehicle);
    // The comparison is strict: an input of exactly kBrakingInput does not light the lamps.
    const bool braking = vehicle->brakeInput() > kBrakingInput;
    if (braking == m_prevBrakes) return;
    m_prevBrakes = braking;
    if (stopMat) stopMat->emission = braking ? kBrakeGlow : 0.0f;
}

}  // namespace game
