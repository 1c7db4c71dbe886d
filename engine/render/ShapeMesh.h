#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

// A simple solid (box, cylinder or ground plane) described in scene data and built when the
// object wakes: props, test scenes and placeholders that need no generator of their own. It
// draws through a MeshRenderer on the same object, added when missing.
class ShapeMesh : public Component {
public:
    enum class Shape { Box, Cylinder, Plane };
    Shape shape = Shape::Box;
    glm::vec3 sizeM{1.0f};  // box: size; cylinder: (length, radius, unused); plane: (x, unused, z)
    Color color;
    float emission = 0.0f;
    int segments = 16;

protected:
    void awake() override;
    void onDestroy() override;
};

void registerShapeMeshType(TypeRegistry& types);

}  // namespace engine
