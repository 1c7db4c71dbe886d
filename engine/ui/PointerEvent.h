#pragma once

#include <glm/glm.hpp>

namespace engine {

// One pointer event as a widget sees it. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};  // where it went down
};

// Implemented by widgets that take pointers. The UI system finds handlers by walking up from
// the graphic under the pointer: the first one that takes presses gets down, up and click; the
// first one that takes drags gets the drag. When a drag starts on another widget than the one
// pressed (a button inside a scrolling list), the press is cancelled: it gets its up, no click.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool takesPresses() const { return false; }
    virtual bool takesDrags() const { return false; }

    virtual void pointerDown(const PointerEventData&) {}
    // To the widget that was pressed, wherever the pointer is released.
    virtual void pointerUp(const PointerEventData&) {}
    // After pointerUp, when released over the same widget it went down on.
    virtual void pointerClick(const PointerEventData&) {}
    // While pressed: whether the pointer is over the pressed widget right now.
    virtual void pointerOverPressed(bool /*over*/) {}
    virtual void beginDrag(const PointerEventData&) {}
    virtual void drag(const PointerEventData&) {}
    virtual void endDrag(const PointerEventData&) {}
};

}  // namespace engine
