#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A label. Sizes are in canvas units and scale with the canvas; the font layer does the layout.
// Unlike other graphics a label lets pointers through unless raycastTarget is set, so a caption
// laid over a button never steals its presses.
class Text : public Graphic {
public:
    std::string text;
    std::string font;  // empty = the default font chain
    float fontSize = 14.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 40.0f;
    bool wrap = true;

    Text() { raycastTarget = false; }

    void appendDrawItems(std::vector<UiDrawItem>& out, const RectFrame& frame, const ClipRect& clip) const override;
};

// Screen pixels per canvas unit along the frame's vertical axis.
float pixelsPerUnit(const RectFrame& frame);

}  // namespace engine
