#pragma once

#include <array>

namespace engine {

struct GearboxDef {
    std::array<float, 6> forwardRatios{3.6f, 2.3f, 1.6f, 1.2f, 0.95f, 0.78f};
    float reverseRatio = 3.4f;
    float finalDrive = 3.9f;
    float idleRpm = 900.0f;
    float redlineRpm = 7000.0f;
    float upshiftRpm = 6000.0f;
    float downshiftRpm = 3000.0f;
    // With the car nearly still the clutch slips: throttle alone raises the revs this far.
    float launchRpm = 2600.0f;
};

// An automatic gearbox that only tells the revs: the drive force does not depend on the gear,
// it exists for the engine sound and the rev needle.
class Gearbox {
public:
    explicit Gearbox(const GearboxDef& def = {}) : def_(def) {}

    // wheelRpm: signed turning speed of the driven wheels (positive rolling forward);
    // throttle: -1..1 as given to the car.
    void update(float wheelRpm, float throttle);
    void reset();

    int gear() const { return gear_; }  // -1 reverse, 1.. forward
    float engineRpm() const { return rpm_; }
    const GearboxDef& def() const { return def_; }

private:
    float rpmInGear(float wheelRpm, int gear) const;

    GearboxDef def_;
    int gear_ = 1;
    float rpm_ = 900.0f;
};

}  // namespace engine
