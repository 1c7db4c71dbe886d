/*
 * Turns presses and drags on the wheel picture into the shared steering angle and brings the wheel
 * back to the centre once it is let go. start() finds the rectangle, attaches the pointer
 * listeners and works out the centre, which the press and drag angles are measured from. update()
 * then runs the return and draws the angle. Since wheelAngle is static, a value written by another
 * control turns this picture too.
 */
#include "game/driving/Steering.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventTrigger.h"
#include "game/driving/WheelMath.h"

namespace game {

void Steering::Register(engine::TypeRegistry& types) {
    types.component<Steering>("Steering")
        .field("UI_Element", &Steering::UI_Element)
        .field("centerPoint", &Steering::centerPoint)
        .field("wheelReleasedSpeed", &Steering::wheelReleasedSpeed)
        .field("wheelPrevAngle", &Steering::wheelPrevAngle)
        .field("wheelBeingHeld", &Steering::wheelBeingHeld);
}

void Steering::start() {
    engine::UiImage* picture = UI_Element.get();
    if (!picture) return;
    rectT = engine::Handle<engine::RectTransform>(picture->object().getComponent<engine::RectTransform>());
    InitEventsSystem();
    UpdateRect();
}

void Steering::InitEventsSystem() {
    engine::UiImage* picture = UI_Element.get();
    if (!picture) return;
    engine::Object& widget = picture->object();
    auto* trigger = widget.getComponent<engine::EventTrigger>();
    if (!trigger) trigger = &widget.addComponent<engine::EventTrigger>();
    // The listeners die with the trigger's object, which is this wheel, so `self` never dangles
    // while they can run; the handle still guards a Steering removed on its own.
    engine::Handle<Steering> self(this);
    trigger->addListener(engine::PointerEventType::Down, [self](const engine::PointerEventData& e) {
        if (Steering* s = self.get()) s->PressEvent(e);
    });
    trigger->addListener(engine::PointerEventType::Drag, [self](const engine::PointerEventData& e) {
        if (Steering* s = self.get()) s->DragEvent(e);
    });
    trigger->addListener(engine::PointerEventType::Up, [self](const engine::PointerEventData& e) {
        if (Steering* s = self.get()) s->ReleaseEvent(e);
    });
}

void Steering::UpdateRect() {
    engine::RectTransform* rect = rectT.get();
    if (!rect) return;
    // Corner 0 is the bottom left and corner 2 the top right, with y growing upwards. Corners
    // (100, 50) and (300, 250) give the centre (200, 150).
    const auto corners = rect->worldCorners();
    const glm::vec2 bottomLeft = corners[0];
    const glm::vec2 topRight = corners[2];
    const float left = bottomLeft.x;
    const float top = topRight.y;
    const float width = topRight.x - bottomLeft.x;
    const float height = topRight.y - bottomLeft.y;
    centerPoint = {left + width * 0.5f, top - height * 0.5f};
}

void Steering::PressEvent(const engine::PointerEventData& eventData) {
    wheelBeingHeld = true;
    // Only the starting angle is stored. wheelAngle stays as it is, so a press by itself does not
    // turn the wheel.
    wheelPrevAngle = AngleFromUp(centerPoint, eventData.position);
}

void Steering::DragEvent(const engine::PointerEventData& eventData) {
    const WheelDrag next = DragWheel({wheelAngle, wheelPrevAngle}, centerPoint, eventData.position, maximumSteeringAngle);
    wheelAngle = next.wheelAngle;
    wheelPrevAngle = next.prevAngle;
}

void Steering::ReleaseEvent(const engine::PointerEventData& eventData) {
    // The last stretch of movement up to the release point still counts, so it is applied before
    // the wheel is let go.
    DragEvent(eventData);
    wheelBeingHeld = false;
}

void Steering::update() {
    // The step is speed times frame time: 200 degrees per second over a 0.02 s frame is 4 degrees.
    // A held wheel is left to the drag events.
    if (!wheelBeingHeld && std::fabs(wheelAngle) > 1e-6f)
        wheelAngle = ReturnToCentre(wheelAngle, wheelReleasedSpeed * runtime().time().deltaTime);
    // The sign is flipped for drawing: 90 degrees to the right becomes a z rotation of -90.
    if (engine::UiImage* picture = UI_Element.get())
        picture->object().transform().setLocalEulerDegrees({0.0f, 0.0f, -wheelAngle});
}

}  // namespace game
