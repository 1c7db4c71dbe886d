/*
 * Computes where UI rectangles lie, afresh on each request and without storing results. A request
 * climbs the parents to a canvas or the root, then applies one child step per object on the way
 * back down. Each step needs only the parent's frame, so a caller that already holds it can take
 * the step directly.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Rect RectTransform::rect() const {
    // The parent's size is needed for stretched anchors, so this asks for the whole frame.
    return screenFrame().local;
}

// Parent from -100 to 100, anchors 0 and 1, pivot 0.25: the pivot lands at -50, before
// anchoredPosition is added.
glm::vec2 RectTransform::pivotIn(const Rect& parentLocal) const {
    glm::vec2 parentSize = parentLocal.size();
    glm::vec2 boxMin = parentLocal.min + anchorMin * parentSize;
    glm::vec2 boxMax = parentLocal.min + anchorMax * parentSize;
    return boxMin + pivot * (boxMax - boxMin) + anchoredPosition;
}

Rect RectTransform::localIn(const Rect& parentLocal) const {
    // Equal anchors leave sizeDelta as the size; anchors 0 and 1 in a parent 200 wide with a
    // sizeDelta of -20 give 180.
    glm::vec2 size = (anchorMax - anchorMin) * parentLocal.size() + sizeDelta;
    return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

RectFrame RectTransform::frameIn(const RectFrame& parent) const {
    glm::vec2 pivotInParent = pivotIn(parent.local);

    const Transform& t = transform();
    // The order matters: a point is scaled first, then rotated, then moved to the pivot's place,
    // which keeps both turns and scaling centred on the pivot.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(pivotInParent, 0.0f));
    local *= glm::mat4_cast(t.localRotation);
    local = glm::scale(local, glm::vec3(t.localScale.x, t.localScale.y, 1.0f));

    RectFrame frame;
    frame.toScreen = parent.toScreen * local;
    frame.local = localIn(parent.local);
    return frame;
}

void RectTransform::setPointAnchored(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    // The shared value also makes a zero position sit flush: with (1, 1) the top-right corner
    // meets the parent's.
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

RectFrame childFrame(const Object& child, const RectFrame& parent) {
    if (auto* rt = child.getComponent<RectTransform>()) return rt->frameIn(parent);
    return parent;
}

Canvas* RectTransform::canvasOf(const Object& object) {
    for (const Object* o = &object; o; o = o->parent()) {
        if (auto* c = o->getComponent<Canvas>()) return c;
    }
    return nullptr;
}

RectFrame RectTransform::frameOf(const Object& object, glm::vec2 screenPixels) {
    // A canvas ends the climb even when it has parents of its own.
    if (auto* canvas = object.getComponent<Canvas>()) return canvas->frameFor(screenPixels);
    const Object* parent = object.parent();
    RectFrame parentFrame;
    if (parent) {
        parentFrame = frameOf(*parent, screenPixels);
    } else {
        // Outside any canvas: laid out in a full screen at one pixel per unit.
        parentFrame.toScreen = glm::translate(glm::mat4(1.0f), glm::vec3(screenPixels * 0.5f, 0.0f));
        parentFrame.local = {-screenPixels * 0.5f, screenPixels * 0.5f};
    }
    return childFrame(object, parentFrame);
}

RectFrame RectTransform::screenFrame() const {
    // Used only when there is neither a UI system nor a canvas above.
    glm::vec2 screen{1920.0f, 1080.0f};
    if (auto* ui = runtime().service<UiSystem>()) {
        screen = ui->screenSize();
    } else if (Canvas* canvas = canvasOf(object())) {
        screen = canvas->referenceResolution;
    }
    return frameOf(object(), screen);
}

}  // namespace engine
