/*
 * Builds faces and boxes out of single triangles appended to the mesh. Everything passes through
 * triangle, which alone drops degenerate input and fixes the winding. Vertices are never shared
 * between triangles, so each keeps its own flat normal.
 */
#include "game/assets/MeshWriter.h"

#include <cstdint>

namespace game {

namespace {
constexpr float kMinDoubleArea = 1e-9f;
}

void MeshWriter::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec4 colour) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    // Written as a negation so that a NaN length is dropped as well, before the division.
    if (!(length > kMinDoubleArea)) return;
    n /= length;
    if (glm::dot(n, outward) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    mesh_.vertices.push_back({a, n, colour});
    mesh_.vertices.push_back({b, n, colour});
    mesh_.vertices.push_back({c, n, colour});
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

// Corners must go round the edge in order, since the split runs along the diagonal from a to c.
void MeshWriter::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward, glm::vec4 colour) {
    triangle(a, b, c, outward, colour);
    triangle(a, c, d, outward, colour);
}

// Fewer than three corners add nothing.
void MeshWriter::convex(std::span<const glm::vec3> corners, glm::vec3 outward, glm::vec4 colour) {
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) triangle(corners[0], corners[i], corners[i + 1], outward, colour);
}

void MeshWriter::box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour, const glm::mat3& rotation) {
    glm::vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return centre + rotation * glm::vec3(x * h.x, y * h.y, z * h.z); };
    // The matrix columns are the box's own axes after turning, which gives each side's outward
    // direction.
    const glm::vec3 axes[3] = {rotation[0], rotation[1], rotation[2]};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 corner[4];
            for (int k = 0; k < 4; ++k) {
                // Visits (-1,-1), (1,-1), (1,1), (-1,1), the order round the edge that quad needs.
                float u = (k == 0 || k == 3) ? -1.0f : 1.0f;
                float v = (k < 2) ? -1.0f : 1.0f;
                glm::vec3 q(0.0f);
                q[axis] = sign;
                q[(axis + 1) % 3] = u;
                q[(axis + 2) % 3] = v;
                corner[k] = p(q.x, q.y, q.z);
            }
            quad(corner[0], corner[1], corner[2], corner[3], axes[axis] * sign, colour);
        }
    }
}

}  // namespace game
