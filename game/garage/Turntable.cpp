/*
 * Adds a small yaw to the object's rotation on each update, scaled by the frame's time so that the
 * speed does not hang on the frame rate.
 */
#include "game/garage/Turntable.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void Turntable::Register(engine::TypeRegistry& types) {
    types.component<Turntable>("Turntable").field("degreesPerSecond", &Turntable::degreesPerSecond);
}

void Turntable::update() {
    // At 12 degrees per second, a frame of 0.02 s gives a step of 0.24 degrees.
    const float step = degreesPerSecond * runtime().time().deltaTime;
    // A step that is not finite would spoil the rotation for good, since each turn builds on the
    // last.
    if (!std::isfinite(step) || step == 0.0f) return;
    engine::Transform& t = transform();
    // Turned about the world's vertical, whatever tilt the object itself has.
    t.localRotation = glm::normalize(glm::angleAxis(glm::radians(step), glm::vec3(0.0f, 1.0f, 0.0f)) * t.localRotation);
}

}  // namespace game
