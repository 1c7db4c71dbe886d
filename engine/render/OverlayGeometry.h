#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/OverlayQuad.h"

namespace engine::render_detail {

struct OverlayVertex {
    glm::vec2 positionPx;
    glm::vec2 uv;
    glm::vec4 colour;
    glm::vec2 local;  // 0..1 across the quad, y down: where the fill test looks
    glm::vec2 fill;   // (mode, amount) as the overlay shader reads them
    glm::vec4 clip;   // min x, min y, max x, max y in pixels; unclipped quads get a huge box
};

// Appends the quad's four corners (top-left, top-right, bottom-right, bottom-left). Quads with
// no area or a non-finite value add nothing and return false.
bool appendOverlayQuad(std::vector<OverlayVertex>& vertices, const OverlayQuad& quad);

}  // namespace engine::render_detail
