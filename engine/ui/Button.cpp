/*
 * Keeps a press as two flags, one set on going down and one following whether the pointer is still
 * over, and shows the pressed look only while both hold. Changes to the flags end in applyTint,
 * which works out tint and sprite afresh; lateUpdate repeats it, so direct writes to the public
 * fields show too.
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiImage.h"

namespace engine {

UiImage* Button::target() const {
    if (UiImage* image = targetGraphic.get()) return image;
    return object().getComponent<UiImage>();
}

void Button::applyTint() {
    UiImage* image = target();
    if (!image) return;
    if (!interactable) image->setTint(disabledColor);
    else if (isPressed()) image->setTint(pressedColor);
    else image->setTint(normalColor);
    image->setSpriteOverride(interactable && isPressed() ? pressedSprite : std::string());
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // A bound operation may destroy this button, so the handle is tested before listeners_ is
    // touched.
    Handle<Component> self(this);
    invokeBindings(runtime(), onClick, "Button " + runtime().pathOf(object()));
    if (!self) return;
    listeners_.invoke();
}

void Button::pointerDown(const PointerEventData&) {
    if (!interactable) return;
    pressed_ = over_ = true;
    applyTint();
}

void Button::pointerUp(const PointerEventData&) {
    pressed_ = over_ = false;
    applyTint();
}

void Button::pointerClick(const PointerEventData&) { click(); }

void Button::pointerOverPressed(bool over) {
    over_ = over;
    applyTint();
}

void Button::onDisable() {
    pressed_ = over_ = false;
    applyTint();
}

}  // namespace engine
