#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderHandles.h"

namespace engine {

// Draws a mesh at its object's world transform while the component is active and enabled.
// The material is shared: renderers holding the same one change colour together.
//
// Farther from the camera than `farFromM`, `farMesh` is drawn instead when there is one: a
// plainer look of the same thing, differing only in what covers less than a pixel from there.
// The look last drawn is kept until the distance is past the switch by kSwitchMarginM, so a
// mesh standing at the switch distance does not flicker between the two while the camera sways.
// The meshes belong to the code that made them.
class MeshRenderer : public Component {
public:
    static constexpr float kSwitchMarginM = 2.0f;

    MeshHandle mesh;
    std::shared_ptr<Material> material;
    MeshHandle farMesh;
    float farFromM = std::numeric_limits<float>::infinity();

    // The mesh to draw this frame at `distanceM` from the camera; the choice is remembered for
    // the next frame.
    MeshHandle lookFor(float distanceM);

private:
    enum class Look : std::uint8_t { Unset, Near, Far };
    Look look_ = Look::Unset;
};

// Whether a mesh drawn far last frame (`wasFar`) is drawn far at `distanceM`.
bool drawnFar(bool wasFar, float distanceM, float farFromM, float marginM = MeshRenderer::kSwitchMarginM);

}  // namespace engine
