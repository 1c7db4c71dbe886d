#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A perspective view. The camera looks down its local -Z with +Y up and +X to the right; with
// `looksAlongPlusZ` it looks down +Z with +X still to the right, as scene objects face (their
// forward is +Z), which mirrors the view. The aspect ratio comes from the frame's viewport.
struct PerspectiveCamera {
    glm::vec3 positionM{0.0f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovYDegrees = 60.0f;
    float nearM = 0.1f;
    float farM = 1000.0f;
    bool looksAlongPlusZ = false;

    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;
    // Turns the camera so it looks from its position at `targetM`.
    void lookAt(const glm::vec3& targetM, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
};

}  // namespace engine
