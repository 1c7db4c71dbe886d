/*
 * Keeps a number inside a range and shows it by moving the anchors of two rectangles. A press or
 * drag becomes a fraction along the slider's rectangle and then goes through setValue like a call
 * from code. Only setValue tells the listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let a NaN through; an infinity of either sign takes the lower bound too.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValueWithoutNotify(float newValue) {
    value = constrain(newValue);
    updateVisuals();
}

void Slider::setValue(float newValue) {
    float old = value;
    setValueWithoutNotify(newValue);
    if (value != old) listeners_.invoke(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// Also holds for a reversed range: from 10 down to 0, a fraction of 0.25 gives 7.5.
void Slider::setNormalizedValue(float fraction) { setValue(minValue + (maxValue - minValue) * fraction); }

void Slider::start() { setValueWithoutNotify(value); }

void Slider::followPointer(const PointerEventData& e) {
    if (!interactable) return;
    auto* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    Corners c = rt->worldCorners();
    glm::vec2 axis = c[3] - c[0];  // bottom-left to bottom-right
    float lengthSquared = glm::dot(axis, axis);
    if (lengthSquared <= 0.0f) return;
    // Projects the pointer on the bottom edge, so a rotated slider works too: 50 pixels along a
    // 200-pixel edge gives 10000 / 40000 = 0.25.
    setNormalizedValue(std::clamp(glm::dot(e.position - c[0], axis) / lengthSquared, 0.0f, 1.0f));
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = handle->anchorMax.x = t;
    }
}

}  // namespace engine
