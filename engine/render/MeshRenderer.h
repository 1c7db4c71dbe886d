#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderHandles.h"

namespace engine {

// Draws a mesh at its object's world transform while the component is active and enabled.
// The material is shared: renderers holding the same one change colour together.
class MeshRenderer : public Component {
public:
    MeshHandle mesh;
    std::shared_ptr<Material> material;
};

}  // namespace engine
