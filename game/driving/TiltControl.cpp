/*
 * Smooths the device's sideways acceleration and writes it each frame as the shared steering
 * angle. start() prepares the filter, and lateUpdate() advances it by one step.
 */
#include "game/driving/TiltControl.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/driving/Steering.h"

namespace game {

void TiltControl::Register(engine::TypeRegistry& types) {
    types.component<TiltControl>("TiltControl")
        .field("AccelerometerUpdateInterval", &TiltControl::AccelerometerUpdateInterval)
        .field("LowPassKernelSeconds", &TiltControl::LowPassKernelSeconds)
        .field("LowPassFilterFactor", &TiltControl::LowPassFilterFactor)
        .field("LowPassValue", &TiltControl::LowPassValue);
}

float TiltControl::accelerationX() const {
    const engine::Input* input = runtime().service<engine::Input>();
    return input ? input->acceleration().x : 0.0f;
}

void TiltControl::start() {
    AccelerometerUpdateInterval = 1.0f / 60.0f;
    // With the default 0.4 s this is about 0.042, so each frame closes some 4% of the gap to the
    // new reading.
    LowPassFilterFactor = AccelerometerUpdateInterval / LowPassKernelSeconds;
    // Seeded with the current reading, so the steering does not drift in from zero.
    LowPassValue = accelerationX();
}

float TiltControl::LowPassFilterAccelerometer() {
    // A factor above 1 would overshoot the reading.
    const float factor = std::clamp(LowPassFilterFactor, 0.0f, 1.0f);
    LowPassValue = LowPassValue + (accelerationX() - LowPassValue) * factor;
    return LowPassValue * 300.0f;
}

void TiltControl::lateUpdate() { Steering::SetClampedValue(LowPassFilterAccelerometer()); }

}  // namespace game
