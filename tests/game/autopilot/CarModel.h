#pragma once

#include <algorithm>

#include "game/autopilot/SpeedProfile.h"

namespace game::testing {

// A point-mass car with roughly the pedal response of the stock car: full gas about 4 m/s2,
// full brake about 8 m/s2, reverse half the gas, a little rolling drag. Enough to show whether
// a pedal policy stops where it means to.
struct PointCar {
    float positionM = 0.0f;
    float speedMps = 0.0f;

    void step(const AutopilotPedals& pedals, float dt) {
        const float drive = pedals.gas * 4.0f - pedals.gasBack * 2.0f;
        // Brakes and drag act against the motion and never push the car back past rest.
        const float resist = pedals.brake * 8.0f + 0.15f;
        float v = speedMps + drive * dt;
        if (v > 0.0f) v = std::max(0.0f, v - resist * dt);
        else if (v < 0.0f) v = std::min(0.0f, v + resist * dt);
        speedMps = v;
        positionM += v * dt;
    }
};

}  // namespace game::testing
