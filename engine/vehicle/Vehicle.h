#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/physics/PhysicsIds.h"
#include "engine/physics/Pose.h"
#include "engine/vehicle/CarTuning.h"

namespace engine {

class PhysicsWorld;

struct VehicleInputs {
    float steering = 0.0f;   // -1 full left .. 1 full right; beyond +-1 is held at full lock
    float throttle = 0.0f;   // -1..1, negative drives backwards
    float brake = 0.0f;      // 0..1
    float handbrake = 0.0f;  // 0..1
};

struct VehicleDef {
    CarTuning tuning;
    Pose pose;                // of the centre of mass
    std::uint64_t owner = 0;  // the chassis body's owner, for events and ray hits
};

struct WheelState {
    Pose pose;                    // for the wheel mesh: suspension travel, steer and spin included
    bool inContact = false;
    float spinRadians = 0.0f;     // accumulated rolling angle, wrapped to 0..2 pi
    float spinRadPerSecond = 0.0f;
    float slipAngleDegrees = 0.0f;  // between where the tyre points and where it travels
    float slipRatio = 0.0f;         // (surface speed - ground speed) / ground speed, signed
    float slidingMps = 0.0f;        // sideways and lengthways sliding together
};

// The player's car: a Bullet raycast vehicle on a compound chassis body, with the air drag,
// rolling resistance, power cap and standstill hold that make it behave like a car. Inputs are
// read at the start of each world step. The vehicle owns its chassis body and must be
// destroyed before its world.
class Vehicle {
public:
    Vehicle(PhysicsWorld& world, const VehicleDef& def);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    void setInputs(const VehicleInputs& inputs);
    const VehicleInputs& inputs() const { return inputs_; }

    // Takes effect from the next step. The mass, the body's boxes and the gearbox stay as they
    // were when the car was made. Damaged values fall back to the stock ones.
    void setTuning(const CarTuning& tuning);
    const CarTuning& tuning() const { return tuning_; }

    // Signed speed along the ground in the car's heading, m/s (negative rolling backwards).
    float forwardSpeedMps() const { return forwardSpeedMps_; }
    // Current steer angle of the front wheels in degrees, positive to the right.
    float steerAngleDegrees() const { return steerDegrees_; }
    float maxSteerDegrees() const { return tuning_.maxSteerDegrees; }
    float engineRpm() const;
    int gear() const;
    int wheelsInContact() const { return wheelsInContact_; }
    // True while the standstill hold keeps the car from creeping: braked, no throttle, at
    // least three wheels down, nearly still and on a slope the tyres could hold. After ten
    // held steps the body sleeps; any input that ends the hold wakes it.
    bool holding() const { return holding_; }

    const WheelState& wheel(int index) const { return wheels_[static_cast<std::size_t>(index)]; }
    static constexpr int kWheelCount = 4;

    // Sets the car upright on its heading (only the turn about the vertical stays), lifts it
    // and stops it.
    void reset(float liftMeters = 1.6f);

    BodyId body() const { return body_; }
    Pose pose() const;

private:
    struct Bullet;

    void beforeStep(float seconds);
    void afterStep(float seconds);
    void applyWheelTuning();

    PhysicsWorld& world_;
    CarTuning tuning_;
    VehicleInputs inputs_;
    BodyId body_;
    int hookId_ = 0;
    std::unique_ptr<Bullet> bullet_;
    std::array<WheelState, kWheelCount> wheels_{};
    float forwardSpeedMps_ = 0.0f;
    float steerDegrees_ = 0.0f;
    int wheelsInContact_ = 0;
    bool holding_ = false;
    int heldSteps_ = 0;
};

}  // namespace engine
