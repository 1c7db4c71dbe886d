#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Something a canvas draws inside the object's rectangle. Only active graphics with
// raycastTarget set catch pointers; one that catches a pointer hides whatever lies beneath it.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    // Multiplied into the colour when drawn: a button's normal, pressed or disabled tint.
    void setTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    Color drawnColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

    // Appends what this graphic draws in a rectangle placed at `frame`.
    virtual void appendDrawItems(std::vector<UiDrawItem>& out, const RectFrame& frame, const ClipRect& clip) const = 0;

private:
    Color tint_;
};

}  // namespace engine
