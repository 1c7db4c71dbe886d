#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combined (Gribb and Hartmann): a point is inside where -w <= x, y, z <= w.
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::mayShow(const glm::vec3& centre, const glm::vec3& halfExtent, const glm::mat4& model) const {
    // The box in world space, as the box round the turned box.
    const glm::vec3 worldCentre = glm::vec3(model * glm::vec4(centre, 1.0f));
    const glm::mat3 axes(model);
    const glm::vec3 worldHalf{
        std::abs(axes[0][0]) * halfExtent.x + std::abs(axes[1][0]) * halfExtent.y + std::abs(axes[2][0]) * halfExtent.z,
        std::abs(axes[0][1]) * halfExtent.x + std::abs(axes[1][1]) * halfExtent.y + std::abs(axes[2][1]) * halfExtent.z,
        std::abs(axes[0][2]) * halfExtent.x + std::abs(axes[1][2]) * halfExtent.y + std::abs(axes[2][2]) * halfExtent.z};
    for (const glm::vec4& plane : planes_) {
        const glm::vec3 normal(plane);
        const float distance = glm::dot(normal, worldCentre) + plane.w;
        const float reach = glm::dot(glm::abs(normal), worldHalf);
        // Written so that a NaN anywhere keeps the box: a damaged matrix must not make it vanish.
        if (distance + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
