/*
 * Derives the view and projection matrices from the camera's fields on each call, and sets the
 * orientation from a target point. The view and lookAt must treat looksAlongPlusZ alike: one flips
 * Z, the other aims the opposite axis.
 */
#include "engine/render/PerspectiveCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 PerspectiveCamera::view() const {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), positionM) * glm::mat4_cast(orientation);
    glm::mat4 view = glm::inverse(world);
    // The flip applies after the inverse: a point 5 ahead on local +Z lands at -5, where the
    // projection looks.
    return looksAlongPlusZ ? glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * view : view;
}

glm::mat4 PerspectiveCamera::projection(float aspect) const {
    // Clamped so a zero-sized viewport or a hand-edited scene value cannot yield NaNs.
    float safeAspect = aspect > 1e-4f ? aspect : 1.0f;
    float fov = std::clamp(fovYDegrees, 1.0f, 179.0f);
    float nearPlane = std::max(nearM, 1e-4f);
    // Keeps far beyond near, since the projection divides by their difference.
    float farPlane = std::max(farM, nearPlane * 1.001f);
    return glm::perspective(glm::radians(fov), safeAspect, nearPlane, farPlane);
}

void PerspectiveCamera::lookAt(const glm::vec3& targetM, const glm::vec3& up) {
    glm::vec3 direction = targetM - positionM;
    if (glm::length(direction) < 1e-6f) return;
    direction = glm::normalize(direction);
    glm::vec3 safeUp = std::abs(glm::dot(direction, glm::normalize(up))) > 0.999f ? glm::vec3(0, 0, 1) : up;
    orientation = glm::quatLookAt(looksAlongPlusZ ? -direction : direction, safeUp);
}

}  // namespace engine
