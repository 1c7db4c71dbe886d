#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/RenderHandles.h"

namespace engine {

// How much of a quad shows, for progress bars and countdown rings.
enum class FillMode {
    None,
    Horizontal,  // from the left edge
    Vertical,    // from the bottom edge
    Radial360,   // clockwise from the top
};

// A screen rectangle in pixels from the top-left corner of the viewport.
struct ScreenRect {
    float xPx = 0.0f, yPx = 0.0f, widthPx = 0.0f, heightPx = 0.0f;
};

// A part of a texture in texture coordinates, (0,0) the top-left of the picture.
struct UvRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// A screen-space quad of the UI, in pixels from the top-left corner of the viewport. Quads are
// drawn in the order they are submitted, blended by alpha, over the 3D picture.
struct OverlayQuad {
    glm::vec2 positionPx{0.0f};  // the top-left corner before rotation
    glm::vec2 sizePx{0.0f};
    // Turns the quad clockwise on screen around `pivot` (0..1 within the quad).
    float rotationDegrees = 0.0f;
    glm::vec2 pivot{0.5f};
    TextureHandle texture{};  // empty: plain colour
    UvRect uv{};
    glm::vec4 tint{1.0f};
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;  // 0..1
    // Only the part inside `clipRect` shows (a scrolling list inside its frame). Clipping is per
    // quad, so clipped and unclipped quads still share draw calls.
    bool clipped = false;
    ScreenRect clipRect{};
    // A free convex quadrilateral instead of the rectangle above (a widget under rotation or
    // mirroring, a piece of a cut fill, a glyph of turned text): its corners in pixels from the
    // top-left of the viewport, ordered top-left, top-right, bottom-right, bottom-left, each with
    // its texture coordinate. Two corners may coincide. Fill does not apply to it.
    bool freeForm = false;
    std::array<glm::vec2, 4> cornersPx{};
    std::array<glm::vec2, 4> cornerUvs{};
};

}  // namespace engine
