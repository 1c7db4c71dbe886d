/*
 * Turns a ShapeDef into a Bullet shape, checking sizes, poses and mesh data before Bullet sees
 * them. buildShape starts the recursive build, which makes primitives directly, hands triangle
 * meshes to buildMesh and calls itself once per compound child. A refusal returns null and leaves
 * its reason in a shared error string, which buildShape turns into a failed Result. Whatever a
 * shape points into is stored in the same BuiltShape, so a half-finished build is freed by simply
 * returning.
 */
#include "engine/physics/ShapeBuilder.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {

// Defined here, where the Bullet types are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete its object.
BuiltShape::BuiltShape() = default;
BuiltShape::~BuiltShape() = default;

namespace {

bool isFiniteVector(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Both bounds are inclusive. With the default limits a size of 0 or 100,001 fails, and so do NaN
// and infinity.
bool sizeOk(float value, const ShapeLimits& limits) {
    return std::isfinite(value) && value >= limits.minExtentMeters && value <= limits.maxExtentMeters;
}

bool poseOk(const Pose& pose, const ShapeLimits& limits) {
    const glm::quat& q = pose.rotation;
    if (!isFiniteVector(pose.position) || !std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
        !std::isfinite(q.z))
        return false;
    if (glm::length(pose.position) > limits.maxExtentMeters) return false;
    // Refuses a zero or nearly zero quaternion, which holds no usable rotation. Exact unit length
    // is not required: 0.9 passes, 0.4 does not.
    return glm::length(q) > 0.5f;
}

std::unique_ptr<BuiltShape> buildMesh(const ShapeDef& def, std::string& error, const ShapeLimits& limits) {
    // Seven indices, for example, leave a remainder of one and are refused, since every triangle
    // takes exactly three.
    if (def.indices.empty() || def.indices.size() % 3 != 0) {
        error = "triangle mesh needs a multiple of three indices";
        return nullptr;
    }
    if (def.indices.size() / 3 > limits.maxTriangles) {
        error = "triangle mesh has too many triangles";
        return nullptr;
    }
    // Bullet indexes with int; more vertices than that cannot be addressed.
    if (def.vertices.empty() || def.vertices.size() > static_cast<std::size_t>(INT32_MAX / 3)) {
        error = "triangle mesh has no usable vertices";
        return nullptr;
    }
    auto built = std::make_unique<BuiltShape>();
    built->meshVertices.reserve(def.vertices.size() * 3);
    for (const glm::vec3& v : def.vertices) {
        if (!isFiniteVector(v) || std::fabs(v.x) > limits.maxExtentMeters || std::fabs(v.y) > limits.maxExtentMeters ||
            std::fabs(v.z) > limits.maxExtentMeters) {
            error = "triangle mesh vertex is not finite or too far out";
            return nullptr;
        }
        built->meshVertices.insert(built->meshVertices.end(), {v.x, v.y, v.z});
    }
    built->meshIndices.reserve(def.indices.size());
    for (std::uint32_t index : def.indices) {
        // Bullet does not check indices against the vertex count, so one past the end would make
        // it read outside meshVertices. With 4 vertices, 3 is the highest index allowed.
        if (index >= def.vertices.size()) {
            error = "triangle mesh index out of range";
            return nullptr;
        }
        built->meshIndices.push_back(static_cast<int>(index));
    }
    // Bullet keeps these pointers instead of copying the arrays, so both vectors must be full
    // before this point and must not grow afterwards. They stay valid when the BuiltShape changes
    // hands, because only the unique_ptr to it moves. The strides are in bytes: three ints per
    // triangle, three floats per vertex.
    auto mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(built->meshIndices.size() / 3), built->meshIndices.data(), 3 * sizeof(int),
        static_cast<int>(def.vertices.size()), built->meshVertices.data(), 3 * sizeof(float));
    built->shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The shape holds only a raw pointer to the mesh interface, so ownership is kept beside it;
    // the move leaves the address unchanged.
    built->meshInterface = std::move(mesh);
    return built;
}

std::unique_ptr<BuiltShape> build(const ShapeDef& def, bool allowConcave, bool insideCompound, std::string& error,
                                  const ShapeLimits& limits) {
    auto built = std::make_unique<BuiltShape>();
    switch (def.type) {
        case ShapeType::Box:
            if (!sizeOk(def.halfExtents.x, limits) || !sizeOk(def.halfExtents.y, limits) ||
                !sizeOk(def.halfExtents.z, limits)) {
                error = "box half extents must be positive and finite";
                return nullptr;
            }
            built->shape = std::make_unique<btBoxShape>(toBullet(def.halfExtents));
            return built;
        case ShapeType::Sphere:
            if (!sizeOk(def.radius, limits)) {
                error = "sphere radius must be positive and finite";
                return nullptr;
            }
            built->shape = std::make_unique<btSphereShape>(def.radius);
            return built;
        case ShapeType::Capsule:
            // A height of zero is accepted, unlike a zero radius, because it counts only the
            // straight part. Radius 0.5 with height 1 stands 2 metres tall in all.
            if (!sizeOk(def.radius, limits) || !std::isfinite(def.heightMeters) || def.heightMeters < 0.0f ||
                def.heightMeters > limits.maxExtentMeters) {
                error = "capsule radius and height must be finite, radius positive";
                return nullptr;
            }
            built->shape = std::make_unique<btCapsuleShape>(def.radius, def.heightMeters);
            return built;
        case ShapeType::TriangleMesh:
            // Inside a compound a mesh is refused even when allowConcave is true.
            if (!allowConcave || insideCompound) {
                error = "triangle meshes are only for static or kinematic bodies and triggers";
                return nullptr;
            }
            return buildMesh(def, error, limits);
        case ShapeType::Compound: {
            if (insideCompound) {
                error = "a compound cannot hold another compound";
                return nullptr;
            }
            if (def.children.empty() || def.children.size() > limits.maxChildren) {
                error = "compound needs between one and the limit of children";
                return nullptr;
            }
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(def.children.size()));
            for (const ChildShapeDef& child : def.children) {
                if (!poseOk(child.localPose, limits)) {
                    error = "compound child pose is not finite";
                    return nullptr;
                }
                // Passing true for insideCompound limits the recursion to one level, as a nested
                // compound is refused.
                std::unique_ptr<BuiltShape> part = build(child.shape, allowConcave, true, error, limits);
                if (!part) return nullptr;
                compound->addChildShape(toBullet(child.localPose), part->shape.get());
                // addChildShape stores a raw pointer and takes no ownership, so the part has to be
                // kept for as long as the compound.
                built->children.push_back(std::move(part));
            }
            built->shape = std::move(compound);
            return built;
        }
    }
    // Reached only when the type holds a value outside the enumerators, as every case above
    // returns.
    error = "unknown shape type";
    return nullptr;
}

}  // namespace

Result<std::unique_ptr<BuiltShape>> buildShape(const ShapeDef& def, bool allowConcave, const ShapeLimits& limits) {
    std::string error;
    std::unique_ptr<BuiltShape> built = build(def, allowConcave, false, error, limits);
    if (!built) return fail(error);
    return built;
}

}  // namespace engine
