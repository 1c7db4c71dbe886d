/*
 * Draws its whole rectangle through the shared quad code, passing the texture window along, and
 * adds nothing when the final alpha is zero or less.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/UiImage.h"

namespace engine {

void RawImage::appendDrawItems(std::vector<UiDrawItem>& out, const RectFrame& frame, const ClipRect& clip) const {
    UiQuad style;
    style.color = drawnColor();
    if (style.color.a <= 0.0f) return;
    style.texture = texture;
    style.picture = picture;
    style.clip = clip;
    appendFilledQuads(out, frame, FillMethod::None, 1.0f, uvRect, style);
}

}  // namespace engine
