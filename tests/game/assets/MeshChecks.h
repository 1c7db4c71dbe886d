#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace game::testing {

// Valid indices, no triangle without area, every normal of unit length and every position
// finite: what the renderer and the flat shading need of a generated mesh.
inline ::testing::AssertionResult wellFormed(const engine::MeshData& mesh) {
    if (!mesh.valid()) return ::testing::AssertionFailure() << "indices out of range or not in threes";
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const glm::vec3 a = mesh.vertices[mesh.indices[3 * t]].position, b = mesh.vertices[mesh.indices[3 * t + 1]].position,
                        c = mesh.vertices[mesh.indices[3 * t + 2]].position;
        if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z))
            return ::testing::AssertionFailure() << "triangle " << t << " has a position that is not finite";
        if (glm::length(glm::cross(b - a, c - a)) < 1e-9f)
            return ::testing::AssertionFailure() << "triangle " << t << " is degenerate";
        const glm::vec3 n = mesh.vertices[mesh.indices[3 * t]].normal;
        if (std::abs(glm::length(n) - 1.0f) > 1e-3f)
            return ::testing::AssertionFailure() << "triangle " << t << " has a normal of length " << glm::length(n);
        if (glm::dot(glm::cross(b - a, c - a), n) <= 0.0f)
            return ::testing::AssertionFailure() << "triangle " << t << " winds against its normal";
    }
    return ::testing::AssertionSuccess();
}

// A closed surface's faces, weighted by their areas, sum to nothing: a hole or a face turned
// inwards leaves a remainder. Returned as a share of the total area.
inline float openness(const engine::MeshData& mesh) {
    glm::dvec3 sum(0.0);
    double total = 0.0;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const glm::dvec3 a = mesh.vertices[mesh.indices[3 * t]].position, b = mesh.vertices[mesh.indices[3 * t + 1]].position,
                         c = mesh.vertices[mesh.indices[3 * t + 2]].position;
        const glm::dvec3 area = glm::cross(b - a, c - a) * 0.5;
        sum += area;
        total += glm::length(area);
    }
    return total > 0.0 ? float(glm::length(sum) / total) : 1.0f;
}

struct Bounds {
    glm::vec3 min{1e9f}, max{-1e9f};
};

inline Bounds bounds(const engine::MeshData& mesh) {
    Bounds b;
    for (const engine::Vertex& v : mesh.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

}  // namespace game::testing
