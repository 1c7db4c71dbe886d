/*
 * Passes the player's controls to a vehicle controller in each physics step and limits how often
 * the car can be reset. fixedUpdate() packs the static pedal values with the car's forward speed
 * into a reading, and one of two mappings turns that into throttle and brake; steering and
 * handbrake bypass the mapping. ResetCar() and Wait() share `resetLimiter` as a gate that one
 * closes and the other reopens.
 */
#include "game/driving/VehicleStandardInput.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/driving/PedalMapping.h"
#include "game/driving/Steering.h"

namespace game {

void VehicleStandardInput::Register(engine::TypeRegistry& types) {
    types.component<VehicleStandardInput>("VehicleStandardInput")
        .field("target", &VehicleStandardInput::target)
        .field("continuousForwardAndReverse", &VehicleStandardInput::continuousForwardAndReverse)
        .field("resetLimiter", &VehicleStandardInput::resetLimiter)
        .operation("ResetCar", &VehicleStandardInput::ResetCar);
}

void VehicleStandardInput::awake() {
    if (instance) {
        runtime().destroy(*this);  // only the first bridge drives a car; the car itself stays
        return;
    }
    instance = engine::Handle<VehicleStandardInput>(this);
}

void VehicleStandardInput::onEnable() {
    // A target that is already set wins; the controller on the same object is only the fallback.
    if (!target) target = engine::Handle<engine::VehicleController>(object().getComponent<engine::VehicleController>());
}

void VehicleStandardInput::start() {
    gas = gasBack = brake = handbrake = 0.0f;
    // Arms the gate whatever value the field was loaded with. Only Wait() sets it again later, and
    // Wait() is started only by a reset that got through.
    resetLimiter = true;
}

bool VehicleStandardInput::controlKeyHeld() const {
    const engine::Input* input = runtime().service<engine::Input>();
    if (!input) return false;
    return input->isHeld("Left Ctrl") || input->isHeld("Right Ctrl");
}

void VehicleStandardInput::fixedUpdate() {
    engine::VehicleController* car = target.get();
    if (!car) return;
    const float steer = Steering::GetClampedValue();
    PedalReading reading{.gas = gas, .gasBack = gasBack, .brake = brake, .forwardSpeedMps = car->forwardSpeed()};
    PedalCommand command;
    if (continuousForwardAndReverse) {
        command = ContinuousMapping(reading);
    } else {
        // Only the separate mapping is given the control key, so the keyboard is not asked in
        // continuous mode.
        reading.controlKeyHeld = controlKeyHeld();
        command = SeparateMapping(reading);
    }
    car->setSteerInput(steer);
    car->setThrottleInput(command.throttle);
    car->setBrakeInput(command.brake);
    car->setHandbrakeInput(handbrake);
}

void VehicleStandardInput::ResetCar() {
    if (!resetLimiter) return;
    if (engine::VehicleController* car = target.get()) car->reset(1.6f);
    // Closed even when there was no car to reset, so the one-second pause follows every accepted
    // press.
    resetLimiter = false;
    startRoutine(Wait());
}

engine::Routine VehicleStandardInput::Wait() {
    co_await engine::Wait::seconds(1.0);
    resetLimiter = true;
}

}  // namespace game
