/*
 * Joins a scene object to its simulated car. Inputs and tuning are kept in the component, so they
 * outlast the car: inputs go to it as they are set and once more when it is made, tuning is copied
 * over in each fixed update.
 */
#include "engine/vehicle/VehicleController.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/vehicle/VehicleAddOnTypes.h"

namespace engine {

void VehicleController::setSteerInput(float value) {
    inputs_.steering = value;
    push();
}
void VehicleController::setThrottleInput(float value) {
    inputs_.throttle = value;
    push();
}
void VehicleController::setBrakeInput(float value) {
    inputs_.brake = value;
    push();
}
void VehicleController::setHandbrakeInput(float value) {
    inputs_.handbrake = value;
    push();
}

// Sends all four inputs together and reads them back, so after setThrottleInput(1.5)
// throttleInput() returns 1. With no car the raw values simply wait in inputs_.
void VehicleController::push() {
    if (!vehicle_) return;
    vehicle_->setInputs(inputs_);
    inputs_ = vehicle_->inputs();  // as clamped
}

float VehicleController::forwardSpeed() const { return vehicle_ ? vehicle_->forwardSpeedMps() : 0.0f; }
float VehicleController::steerAngle() const { return vehicle_ ? vehicle_->steerAngleDegrees() : 0.0f; }
float VehicleController::engineRpm() const { return vehicle_ ? vehicle_->engineRpm() : tuning.gearbox.idleRpm; }

// The new pose is copied to the object at once, so its transform already matches the car before
// another step runs.
void VehicleController::reset(float liftMeters) {
    if (!vehicle_) return;
    vehicle_->reset(liftMeters);
    const Pose pose = vehicle_->pose();
    transform().setPosition(pose.position);
    transform().setRotation(pose.rotation);
}

// Builds the car at the object's current pose. Without a physics system there is no car, and the
// getters fall back to zero speed and idle revs.
void VehicleController::onEnable() {
    PhysicsSystem* system = runtime().service<PhysicsSystem>();
    if (!system || vehicle_) return;
    VehicleDef def;
    def.tuning = tuning;
    def.pose = Pose{transform().position(), transform().rotation()};
    def.owner = system->ownerOf(object());
    vehicle_ = std::make_unique<Vehicle>(system->world(), def);
    system->attachBody(object(), vehicle_->body());
    // A new Vehicle starts with zero inputs; this hands over what was set before it existed.
    push();
}

// The body is detached first, because destroying the vehicle also destroys its chassis body.
void VehicleController::onDisable() {
    if (!vehicle_) return;
    if (PhysicsSystem* system = runtime().service<PhysicsSystem>()) system->detachBody(object());
    vehicle_.reset();
}

// `tuning` is public and can change without notice, hence the copy every time. The vehicle
// sanitises its own copy, so the values here may differ from those in use.
void VehicleController::fixedUpdate() {
    if (vehicle_) vehicle_->setTuning(tuning);
}

void registerVehicleTypes(TypeRegistry& types) {
    auto builder = types.component<VehicleController>("VehicleController");
    // The setters change only the component's tuning; a running car picks it up in fixedUpdate.
    const auto tuningField = [&builder](const char* name, float CarTuning::*member) {
        builder.property<float>(
            name, [member](const VehicleController& c) { return c.tuning.*member; },
            [member](VehicleController& c, const float& value) { c.tuning.*member = value; });
    };
    tuningField("mass", &CarTuning::massKg);
    tuningField("maxDriveForce", &CarTuning::maxDriveForce);
    tuningField("maxBrakeForce", &CarTuning::maxBrakeForce);
    tuningField("handbrakeForce", &CarTuning::handbrakeForce);
    tuningField("handlingBias", &CarTuning::handlingBias);
    tuningField("powerCapWatts", &CarTuning::powerCapWatts);
    tuningField("dragCoefficient", &CarTuning::dragCoefficient);
    tuningField("rollingResistance", &CarTuning::rollingResistance);
    tuningField("tyreGrip", &CarTuning::tyreGrip);
    tuningField("rollInfluence", &CarTuning::rollInfluence);
    tuningField("maxSteerDegrees", &CarTuning::maxSteerDegrees);
    tuningField("wheelRadius", &CarTuning::wheelRadiusMeters);
    tuningField("suspensionRestLength", &CarTuning::suspensionRestLengthMeters);
    tuningField("suspensionStiffness", &CarTuning::suspensionStiffness);
    // Reset is the form without arguments, so it lifts by the default 1.6 m.
    builder.operation("Reset", &VehicleController::Reset);
    registerVehicleAddOnTypes(types);
}

}  // namespace engine
