#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/ShapeDef.h"

class btCollisionShape;
class btStridingMeshInterface;

#include "engine/core/Result.h"

namespace engine {

// A Bullet shape together with everything it points into (children, mesh arrays), so that one
// owner frees it all. Internal to the physics and vehicle modules.
struct BuiltShape {
    BuiltShape();
    ~BuiltShape();
    BuiltShape(const BuiltShape&) = delete;
    BuiltShape& operator=(const BuiltShape&) = delete;

    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<BuiltShape>> children;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btStridingMeshInterface> meshInterface;
};

// Limits on what a definition may ask for; shapes may come from scene data.
struct ShapeLimits {
    std::size_t maxTriangles = 2'000'000;
    std::size_t maxChildren = 256;
    float maxExtentMeters = 100'000.0f;
    float minExtentMeters = 0.0001f;
};

// Builds the Bullet shape of a definition, or says why it cannot. Concave triangle meshes are
// refused unless allowed (dynamic bodies cannot use them).
Result<std::unique_ptr<BuiltShape>> buildShape(const ShapeDef& def, bool allowConcave, const ShapeLimits& limits = {});

}  // namespace engine
