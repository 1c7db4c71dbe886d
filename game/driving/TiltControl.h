#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Steering by tilting the device: a low-pass filter over the sideways acceleration, advanced
// once per frame whatever the frame time (the 1/60 s interval is an assumption, not a
// measurement), times 300 degrees per g and left unclamped. Runs after the other per-frame
// steps so the next frame's physics reads this frame's value.
class TiltControl : public engine::Component {
public:
    float AccelerometerUpdateInterval = 1.0f / 60.0f;
    float LowPassKernelSeconds = 0.4f;
    float LowPassFilterFactor = 0.0f;
    float LowPassValue = 0.0f;  // in g

    static void Register(engine::TypeRegistry& types);
    // Advances the filter by one frame and returns the wheel angle it gives.
    float LowPassFilterAccelerometer();

protected:
    void start() override;
    void lateUpdate() override;

private:
    float accelerationX() const;
};

}  // namespace game
