/*
 * Fills in shape definitions: each factory sets the type and the fields that go with it, leaving
 * the others at their defaults. Nothing is checked here; buildShape refuses bad values later.
 */
#include "engine/physics/ShapeDef.h"

#include <utility>

namespace engine {

ShapeDef ShapeDef::box(glm::vec3 halfExtents) {
    ShapeDef def;
    def.type = ShapeType::Box;
    def.halfExtents = halfExtents;
    return def;
}

ShapeDef ShapeDef::sphere(float radius) {
    ShapeDef def;
    def.type = ShapeType::Sphere;
    def.radius = radius;
    return def;
}

ShapeDef ShapeDef::capsule(float radius, float heightMeters) {
    ShapeDef def;
    def.type = ShapeType::Capsule;
    def.radius = radius;
    def.heightMeters = heightMeters;
    return def;
}

ShapeDef ShapeDef::mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    ShapeDef def;
    def.type = ShapeType::TriangleMesh;
    def.vertices = std::move(vertices);
    def.indices = std::move(indices);
    return def;
}

ShapeDef ShapeDef::compound() {
    ShapeDef def;
    def.type = ShapeType::Compound;
    return def;
}

ShapeDef& ShapeDef::addChild(ShapeDef child, Pose localPose) {
    // Adding a child turns any definition into a compound. A sphere's own radius is then no longer
    // read, so the sphere must itself be added as a child to remain.
    type = ShapeType::Compound;
    children.push_back(ChildShapeDef{std::move(child), localPose});
    return *this;
}

}  // namespace engine
