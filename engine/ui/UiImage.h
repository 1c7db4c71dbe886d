#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace engine {

// A picture (or a plain colour) filling its rectangle, optionally only partly: a progress bar,
// a countdown ring.
class UiImage : public Graphic {
public:
    std::string sprite;  // picture path for the renderer; empty = plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1

    void appendDrawItems(std::vector<UiDrawItem>& out, const RectFrame& frame, const ClipRect& clip) const override;
};

// Appends the pieces of a fill as quads over `frame`, with texture coordinates inside `uvRect`
// (x, y, width, height).
void appendFilledQuads(std::vector<UiDrawItem>& out, const RectFrame& frame, FillMethod method, float fillAmount,
                       const glm::vec4& uvRect, const UiQuad& style);

}  // namespace engine
