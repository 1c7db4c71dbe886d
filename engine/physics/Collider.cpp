/*
 * Turns a collider's fields into a shape definition and queues its object for a rebuild in
 * PhysicsSystem when the collider is enabled, disabled, destroyed or given a mesh.
 */
#include "engine/physics/Collider.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Collider::setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    shape = "mesh";
    meshVertices_ = std::move(vertices);
    meshIndices_ = std::move(indices);
    if (auto* system = runtime().service<PhysicsSystem>()) system->markDirty(object());
}

ShapeDef Collider::shapeDef() const {
    if (shape == "sphere") return ShapeDef::sphere(radius);
    // Height counts both caps: 2 with radius 0.5 leaves 1 between them, and a height below twice
    // the radius leaves 0.
    if (shape == "capsule") return ShapeDef::capsule(radius, std::max(0.0f, height - 2.0f * radius));
    if (shape == "mesh") return ShapeDef::mesh(meshVertices_, meshIndices_);
    // An unknown name also ends here, as a box of half extents.
    return ShapeDef::box(size * 0.5f);
}

void Collider::onEnable() {
    if (auto* system = runtime().service<PhysicsSystem>()) system->markDirty(object());
}

void Collider::onDisable() {
    if (auto* system = runtime().service<PhysicsSystem>()) system->markDirty(object());
}

void Collider::onDestroy() {
    if (auto* system = runtime().service<PhysicsSystem>()) system->markDirty(object());
}

}  // namespace engine
