/*
 * Trails the target from behind and above, moving part of the way to its place each frame and then
 * turning to look at a point ahead of the car. It runs in lateUpdate and leaves the view alone
 * when there is no target.
 */
#include "game/driving/CarFollowCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void CarFollowCamera::Register(engine::TypeRegistry& types) {
    types.component<CarFollowCamera>("CarFollowCamera")
        .field("target", &CarFollowCamera::target)
        .field("distanceMeters", &CarFollowCamera::distanceMeters)
        .field("heightMeters", &CarFollowCamera::heightMeters)
        .field("lookAheadMeters", &CarFollowCamera::lookAheadMeters)
        .field("followRate", &CarFollowCamera::followRate);
}

void CarFollowCamera::lateUpdate() {
    engine::Object* car = target.get();
    if (!car) return;
    const engine::Transform& t = car->transform();
    glm::vec3 flat = t.forward();
    // Flattened so that the car's pitch on a slope does not swing the camera up or down.
    flat.y = 0.0f;
    // A car on its roof or nose has no heading worth following; keep the last view.
    if (glm::length(flat) < 1e-3f) return;
    flat = glm::normalize(flat);
    const glm::vec3 wanted = t.position() - flat * distanceMeters + glm::vec3(0.0f, heightMeters, 0.0f);
    // At a rate of 5 and a frame of 0.02 s the camera covers a tenth of the gap. The upper bound
    // keeps a long frame from overshooting.
    const float share = std::clamp(followRate * runtime().time().deltaTime, 0.0f, 1.0f);
    const glm::vec3 position = transform().position() + (wanted - transform().position()) * share;
    transform().setPosition(position);
    // Aimed from the smoothed position, so the car stays in view while the camera lags.
    const glm::vec3 look = t.position() + flat * lookAheadMeters - position;
    if (glm::length(look) < 1e-3f) return;
    // Cameras look along +Z in this engine's object frame.
    transform().setRotation(glm::quatLookAtLH(glm::normalize(look), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace game
