#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiBinding.h"

namespace engine {

class UiImage;

// A pressable widget. A click is a release over the button that the same pointer went down on;
// a drag taken by a widget below it (a scrolling list) cancels the click. On a click the
// operations bound in data run first, in order, then the listeners added in code.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Color normalColor = Color::rgba8(255, 255, 255);
    Color pressedColor = Color::rgba8(200, 200, 200);
    Color disabledColor = Color::rgba8(200, 200, 200, 128);
    // Shown on the target image while the button is held; empty keeps its own picture.
    std::string pressedSprite;
    // The image the tint goes to; empty = the image on the button's own object.
    Handle<UiImage> targetGraphic;
    std::vector<UiBinding> onClick;
    // The way back of its panel or dialog (Back, No, Close): Backspace and pad B press the first
    // one the keyboard can reach.
    bool backButton = false;

    ListenerId addListener(std::function<void()> callback) { return listeners_.add(std::move(callback)); }
    bool removeListener(ListenerId id) { return listeners_.remove(id); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // What a click does, without a pointer (nothing when not interactable).
    void click();
    bool isPressed() const { return pressed_ && over_; }
    std::vector<std::string> boundOperations() const override { return bindingCalls(onClick); }

    bool takesPresses() const override { return true; }
    void pointerDown(const PointerEventData&) override;
    void pointerUp(const PointerEventData&) override;
    void pointerClick(const PointerEventData&) override;
    void pointerOverPressed(bool over) override;

protected:
    void lateUpdate() override { applyTint(); }
    void onEnable() override { applyTint(); }
    void onDisable() override;

private:
    void applyTint();
    UiImage* target() const;

    ListenerList<> listeners_;
    bool pressed_ = false;
    bool over_ = false;
};

}  // namespace engine
