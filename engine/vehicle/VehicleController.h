#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/vehicle/Vehicle.h"

namespace engine {

class TypeRegistry;

// The component the game drives: four inputs written any time (read at the start of each
// physics step), the tuning (changes apply from the next step; the mass only when the car is
// made), and what the car reports back. The car exists while the component is enabled; its
// chassis moves the object after each step.
class VehicleController : public Component {
public:
    CarTuning tuning;

    void setSteerInput(float value);
    void setThrottleInput(float value);
    void setBrakeInput(float value);
    void setHandbrakeInput(float value);
    float steerInput() const { return inputs_.steering; }
    float throttleInput() const { return inputs_.throttle; }
    float brakeInput() const { return inputs_.brake; }
    float handbrakeInput() const { return inputs_.handbrake; }

    float forwardSpeed() const;  // m/s, negative rolling backwards
    float steerAngle() const;    // degrees, positive right
    float maxSteerAngle() const { return tuning.maxSteerDegrees; }
    float engineRpm() const;
    // Stands the car upright on its heading, lifts it by `liftMeters` and stops it.
    void reset(float liftMeters = 1.6f);
    void Reset() { reset(); }

    Vehicle* vehicle() { return vehicle_.get(); }
    const Vehicle* vehicle() const { return vehicle_.get(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    void push();

    VehicleInputs inputs_;
    std::unique_ptr<Vehicle> vehicle_;
};

// Registers VehicleController for scene data.
void registerVehicleTypes(TypeRegistry& types);

}  // namespace engine
