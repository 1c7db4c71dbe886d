#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class RectTransform;

// A horizontal slider, left to right. Pressing or dragging sets the value from where the
// pointer falls along the slider's rectangle. The fill rectangle's right anchor and the
// handle's anchors follow the value.
class Slider : public Component, public PointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;  // write it through setValue to be told of changes
    bool wholeNumbers = false;
    bool interactable = true;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

    // Clamped to min..max (and rounded with wholeNumbers); listeners hear of a real change.
    void setValue(float newValue);
    void setValueWithoutNotify(float newValue);
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    ListenerId addListener(std::function<void(float)> callback) { return listeners_.add(std::move(callback)); }
    bool removeListener(ListenerId id) { return listeners_.remove(id); }
    void removeAllListeners() { listeners_.clear(); }

    // A slider that only shows a value (a volume bar, a car's statistics) lets presses through.
    bool takesPresses() const override { return interactable; }
    bool takesDrags() const override { return interactable; }
    void pointerDown(const PointerEventData& e) override { followPointer(e); }
    void drag(const PointerEventData& e) override { followPointer(e); }

protected:
    void start() override;
    void lateUpdate() override { updateVisuals(); }

private:
    float constrain(float v) const;
    void followPointer(const PointerEventData& e);
    void updateVisuals();

    ListenerList<float> listeners_;
};

}  // namespace engine
