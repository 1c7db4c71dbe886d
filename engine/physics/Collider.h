#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ShapeDef.h"

namespace engine {

// A collider's shape on a scene object. Solid colliders become part of the body of the nearest
// Rigidbody on the object or its parents, or, with none, of a static body of the object. A
// trigger collider becomes a trigger volume that follows the object's transform every step.
// Sizes are in metres and ignore the transform's scale.
class Collider : public Component {
public:
    std::string shape = "box";  // "box", "sphere", "capsule" or "mesh" (set from code)
    glm::vec3 center{0.0f};     // in the object's space
    glm::vec3 size{1.0f};       // box: full edge lengths
    float radius = 0.5f;        // sphere, capsule
    float height = 2.0f;        // capsule: full height, caps included, along Y
    bool isTrigger = false;
    int detectMask = 0;         // triggers: collision groups seen; 0 means cars only

    // Static or kinematic triangle meshes (roads, ground), built in code.
    void setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    // The shape as the physics world takes it, centred on the collider's own origin.
    ShapeDef shapeDef() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    std::vector<glm::vec3> meshVertices_;
    std::vector<std::uint32_t> meshIndices_;
};

}  // namespace engine
