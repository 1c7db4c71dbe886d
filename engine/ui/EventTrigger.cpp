/*
 * Sends down, drag and up through fire(), which updates the held tint, runs that kind's bindings
 * and then calls one shared listener list.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiImage.h"

namespace engine {

ListenerId EventTrigger::addListener(PointerEventType type, Callback callback) {
    // The list invokes each wrapper for all kinds; the wrapper drops those it was not added for.
    return listeners_.add([type, callback = std::move(callback)](PointerEventType fired, const PointerEventData& e) {
        if (fired == type) callback(e);
    });
}

bool EventTrigger::removeListener(ListenerId id) { return listeners_.remove(id); }
void EventTrigger::removeAllListeners() { listeners_.clear(); }
std::size_t EventTrigger::listenerCount() const { return listeners_.size(); }

std::vector<std::string> EventTrigger::boundOperations() const {
    std::vector<std::string> out = bindingCalls(onPointerDown);
    for (auto& s : bindingCalls(onDrag)) out.push_back(s);
    for (auto& s : bindingCalls(onPointerUp)) out.push_back(s);
    return out;
}

void EventTrigger::showHeld(bool held) {
    if (UiImage* image = object().getComponent<UiImage>()) image->setTint(held ? pressedColor : Color{});
}

void EventTrigger::onDisable() {
    // fire() returns early once the widget is inactive, so a later release could not clear the
    // held tint.
    if (pressedColor != Color{}) showHeld(false);
}

void EventTrigger::fire(PointerEventType type, const PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    // Drag leaves the tint alone, and a pressedColor equal to Color{} keeps a tint set by other
    // code.
    if (type != PointerEventType::Drag && pressedColor != Color{}) showHeld(type == PointerEventType::Down);
    const auto& bindings = type == PointerEventType::Down ? onPointerDown : type == PointerEventType::Drag ? onDrag : onPointerUp;
    // A binding may destroy this component, so listeners_ is reached only if the handle still
    // holds.
    Handle<Component> self(this);
    if (!bindings.empty()) invokeBindings(runtime(), bindings, "EventTrigger " + runtime().pathOf(object()));
    if (!self) return;
    listeners_.invoke(type, e);
}

}  // namespace engine
