/*
 * Moves the shared wheel angle once a frame from the shared flags: left and right drive it towards
 * a lock, left2 and right2 bring it back to zero and clear themselves there. Holding a side
 * suspends its return.
 */
#include "game/driving/ArrowControl.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/driving/Steering.h"

namespace game {

void ArrowControl::Register(engine::TypeRegistry& types) { types.component<ArrowControl>("ArrowControl"); }

void ArrowControl::start() {
    right = false;
    left = false;
}

void ArrowControl::update() { Step(runtime().time().deltaTime); }

void ArrowControl::Step(float dt) {
    float& angle = Steering::wheelAngle;
    const float lock = Steering::maximumSteeringAngle;
    if (left) {
        angle += -kDegreesPerSecond * dt;
        if (angle < -lock) angle = -lock;
    } else if (left2) {
        angle += kDegreesPerSecond * dt;
        // Stops the overshoot: from -4, a 10 degree step would land on 6.
        if (angle > 0.0f) {
            angle = 0.0f;
            left2 = false;
        }
    }
    if (right) {
        angle += kDegreesPerSecond * dt;
        if (angle > lock) angle = lock;
    } else if (right2) {
        angle += -kDegreesPerSecond * dt;
        if (angle < 0.0f) {
            angle = 0.0f;
            right2 = false;
        }
    }
}

}  // namespace game
