#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Pose.h"

namespace engine {

enum class ShapeType { Box, Sphere, Capsule, TriangleMesh, Compound };

struct ChildShapeDef;

// A collider's geometry. Only the fields of its type are read. Triangle meshes are for static
// and kinematic bodies and triggers; a dynamic body must be made of convex parts.
struct ShapeDef {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};           // Box
    float radius = 0.5f;                   // Sphere, Capsule
    float heightMeters = 1.0f;             // Capsule: the straight part between the caps, along Y
    std::vector<glm::vec3> vertices;       // TriangleMesh
    std::vector<std::uint32_t> indices;    // TriangleMesh: three per triangle
    std::vector<ChildShapeDef> children;   // Compound: convex children only

    static ShapeDef box(glm::vec3 halfExtents);
    static ShapeDef sphere(float radius);
    static ShapeDef capsule(float radius, float heightMeters);
    static ShapeDef mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    static ShapeDef compound();
    ShapeDef& addChild(ShapeDef child, Pose localPose);
};

// A child of a compound, placed relative to the body's origin, which is its centre of mass.
struct ChildShapeDef {
    ShapeDef shape;
    Pose localPose;
};

}  // namespace engine
