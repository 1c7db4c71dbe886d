#pragma once

#include <glm/glm.hpp>

namespace engine {

// Surface settings read at draw time. Materials are shared (held by std::shared_ptr): every mesh
// drawn with one material changes when it changes, which is how a car painted in the garage
// shows the same paint while driving.
struct Material {
    glm::vec4 colour{1.0f};
    // 0 is fully lit by the scene; 1 adds the surface colour once more regardless of light, so a
    // brake light glows in the shade.
    float emission = 0.0f;
    // 1 multiplies the colour by the mesh's vertex colours (baked shading, painted parts);
    // 0 ignores them.
    float vertexColourBlend = 1.0f;
};

}  // namespace engine
