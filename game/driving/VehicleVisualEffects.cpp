#include "game/driving/VehicleVisualEffects.h"

#include "engine/core/TypeRegistry.h"
#include "game/assets/CarModel.h"
#include "game/driving/CarUpgrades.h"
#include "game/flow/PersistentData.h"

namespace game {

void VehicleVisualEffects::Register(engine::TypeRegistry& types) {
    types.component<VehicleVisualEffects>("VehicleVisualEffects")
        .field("signalRight", &VehicleVisualEffects::signalRight)
        .field("signalLeft", &VehicleVisualEffects::signalLeft)
        .field("stopObject", &VehicleVisualEffects::stopObject);
}

void VehicleVisualEffects::awake() {
    if (!instance) instance = engine::Handle<VehicleVisualEffects>(this);
}

}  // namespace game

namespace game {

void VehicleVisualEffects::onEnable() {
    auto* vehicle = object().getComponent<engine::VehicleController>();
    if (!vehicle) vehicle = object().getComponentInChildren<engine::VehicleController>();
    m_vehicle = engine::Handle<engine::VehicleController>(vehicle);
}

void VehicleVisualEffects::start() {
    if (engine::Object* stop = stopObject.get()) stop->setActive(false);
    if (!stopMat) {
        if (auto* model = object().getComponent<CarModel>()) stopMat = model->brakeLightMaterial();
    }
    if (stopMat) stopMat->emission = 0.0f;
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
    const bool braking = vehicle->brakeInput() > kBrakingInput;
    if (braking == m_prevBrakes) return;
    m_prevBrakes = braking;
    if (stopMat) stopMat->emission = braking ? kBrakeGlow : 0.0f;
}

}  // namespace game
