/*
 * Turns a label into one text item for the draw list, converting its canvas-unit sizes to pixels
 * with the scale of its frame.
 */
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

float pixelsPerUnit(const RectFrame& frame) {
    // Font sizes are heights, so the vertical axis decides.
    glm::vec4 up = frame.toScreen * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
    // `up` has a w of 0, so the translation drops out and only scale and rotation count.
    return glm::length(glm::vec2(up.x, up.y));
}

void Text::appendDrawItems(std::vector<UiDrawItem>& out, const RectFrame& frame, const ClipRect& clip) const {
    Color c = drawnColor();
    if (text.empty() || c.a <= 0.0f) return;
    float scale = pixelsPerUnit(frame);
    // A frame squashed flat gives a scale of 0, and a broken one NaN or infinity; neither yields
    // an item.
    if (!std::isfinite(fontSize * scale) || fontSize * scale <= 0.0f) return;
    UiTextItem item;
    item.text = text;
    item.corners = frame.corners();
    item.font = font;
    item.fontSizePixels = fontSize * scale;
    item.bestFit = bestFit;
    item.minSizePixels = minSize * scale;
    item.maxSizePixels = maxSize * scale;
    item.wrap = wrap;
    item.alignment = alignment;
    item.color = c;
    item.clip = clip;
    out.emplace_back(std::move(item));
}

}  // namespace engine
