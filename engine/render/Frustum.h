#pragma once

#include <array>

#include <glm/glm.hpp>

namespace engine {

// The six planes of a view volume, for throwing away on the CPU what the GPU would only clip:
// on a software renderer every vertex of a mesh behind the camera still costs shading.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // True unless the box (`centre` and `halfExtent` in the model's space, carried by `model`)
    // lies wholly outside one plane. Boxes near a corner may pass although they are not seen;
    // nothing seen is ever refused.
    bool mayShow(const glm::vec3& centre, const glm::vec3& halfExtent, const glm::mat4& model) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset: inside where dot >= 0
};

}  // namespace engine
