#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiBinding.h"

namespace engine {

enum class PointerEventType { Down, Drag, Up };

// Pointer down, drag and up on any widget: a steering wheel turned by a finger, a pedal held
// down. Up comes to the widget pressed wherever the pointer is released. For each event the
// operations bound in data run first, then the listeners added in code, in the order added.
class EventTrigger : public Component, public PointerHandler {
public:
    std::vector<UiBinding> onPointerDown;
    std::vector<UiBinding> onDrag;
    std::vector<UiBinding> onPointerUp;
    // While a pointer holds the widget, the image on its object is tinted by this colour, so a
    // pedal shows that it is down even when the finger slides off it. White leaves it alone.
    Color pressedColor = Color::rgba8(255, 255, 255);

    using Callback = std::function<void(const PointerEventData&)>;
    ListenerId addListener(PointerEventType type, Callback callback);
    bool removeListener(ListenerId id);
    void removeAllListeners();
    std::size_t listenerCount() const;

    std::vector<std::string> boundOperations() const override;

    bool takesPresses() const override { return true; }
    bool takesDrags() const override { return true; }
    void pointerDown(const PointerEventData& e) override { fire(PointerEventType::Down, e); }
    void drag(const PointerEventData& e) override { fire(PointerEventType::Drag, e); }
    void pointerUp(const PointerEventData& e) override { fire(PointerEventType::Up, e); }

protected:
    void onDisable() override;

private:
    void showHeld(bool held);
    void fire(PointerEventType type, const PointerEventData& e);
    // One list for all three kinds, so ids are unique across them.
    ListenerList<PointerEventType, const PointerEventData&> listeners_;
};

}  // namespace engine
