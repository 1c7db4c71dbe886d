#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;

// A UI rectangle, placed inside its parent's rectangle. Anchors are fractions of the parent's
// rectangle (0,0 bottom-left, 1,1 top-right); equal anchors pin a point, spread anchors stretch.
// The rectangle's size is the anchors' span plus sizeDelta; its pivot sits at the anchors'
// reference point plus anchoredPosition. Rotation and scale come from the object's transform
// (local rotation, local scale), applied about the pivot. Units are canvas units.
//
// The chain of parents is walked up to the nearest Canvas; an object between them without a
// RectTransform takes its parent's whole rectangle.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // The rectangle in its own units, origin at the pivot.
    Rect rect() const;
    // Where this rectangle is on the current screen, computed now from the whole parent chain.
    RectFrame screenFrame() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels (origin bottom-left).
    Corners worldCorners() const { return screenFrame().corners(); }
    glm::vec2 screenCenter() const { return screenFrame().screenCenter(); }
    // The axis-aligned box around the corners, in screen pixels.
    Rect screenRect() const { return boundsOf(worldCorners()); }

    // The frame of a child placed in a parent whose frame is `parent`; the pure step of layout.
    RectFrame frameIn(const RectFrame& parent) const;
    // The rectangle alone, around the pivot, within the parent's: what layout needs without the
    // way to the screen.
    Rect localIn(const Rect& parentLocal) const;
    // Where the pivot sits in a parent's rectangle (parent units, origin at the parent's pivot).
    glm::vec2 pivotIn(const Rect& parentLocal) const;
    // Both anchors and the pivot at once: a point-anchored rectangle of this size.
    void setPointAnchored(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});

    // The nearest Canvas up the chain (this object included), or nullptr.
    static Canvas* canvasOf(const Object& object);
    // The frame of any UI object: the canvas's own frame for a canvas, its rectangle's frame
    // for a RectTransform, the parent's frame otherwise.
    static RectFrame frameOf(const Object& object, glm::vec2 screenPixels);
};

// The step from a parent's frame to a child's, for an object with or without a RectTransform.
RectFrame childFrame(const Object& child, const RectFrame& parent);

}  // namespace engine
