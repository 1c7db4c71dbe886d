#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/ImageSlice.h"

namespace engine {

// A picture (or a plain colour) filling its rectangle, optionally only partly: a progress bar,
// a countdown ring.
class UiImage : public Graphic {
public:
    std::string sprite;  // picture path for the renderer; empty = plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    // Sliced images draw as a 9-slice; of the fills they take the horizontal one (a rounded
    // bar). A slice of zero borders is a plain stretched picture.
    bool sliced = false;
    glm::vec4 sliceFraction{0.0f};  // left, bottom, right, top, of the picture (SliceBorder)
    glm::vec4 sliceSize{0.0f};      // the same borders' drawn size in rectangle units

    // Shown instead of `sprite` while set: a button's pressed picture. Empty = `sprite`.
    void setSpriteOverride(std::string picture) { spriteOverride_ = std::move(picture); }
    const std::string& drawnSprite() const { return spriteOverride_.empty() ? sprite : spriteOverride_; }

    void appendDrawItems(std::vector<UiDrawItem>& out, const RectFrame& frame, const ClipRect& clip) const override;

private:
    std::string spriteOverride_;
};

// Appends the pieces of a fill as quads over `frame`, with texture coordinates inside `uvRect`
// (x, y, width, height).
void appendFilledQuads(std::vector<UiDrawItem>& out, const RectFrame& frame, FillMethod method, float fillAmount,
                       const glm::vec4& uvRect, const UiQuad& style);

}  // namespace engine
