#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The on-screen steering wheel, on the wheel picture. It also holds the one steering value the
// whole game shares: `wheelAngle`, in degrees, positive right, +-200 at full lock, written by
// the wheel, tilt, the arrows and the desktop keys and read by the bridge each physics step.
class Steering : public engine::Component {
public:
    static inline float wheelAngle = 0.0f;
    static inline float maximumSteeringAngle = 200.0f;

    // The raw angle: despite the name nothing here clamps.
    static float ClampedValue() { return wheelAngle; }
    static void SetClampedValue(float degrees) { wheelAngle = degrees; }
    // wheelAngle / maximumSteeringAngle, unclamped (tilt can reach about 1.5).
    static float GetClampedValue() { return wheelAngle / maximumSteeringAngle; }
    static float GetAngle() { return wheelAngle; }

    engine::Handle<engine::UiImage> UI_Element;
    engine::Handle<engine::RectTransform> rectT;
    glm::vec2 centerPoint{0.0f};  // screen pixels, worked out once at start
    float wheelReleasedSpeed = 200.0f;  // degrees per second back to the centre
    float wheelPrevAngle = 0.0f;
    bool wheelBeingHeld = false;

    static void Register(engine::TypeRegistry& types);

    void PressEvent(const engine::PointerEventData& eventData);
    void DragEvent(const engine::PointerEventData& eventData);
    void ReleaseEvent(const engine::PointerEventData& eventData);
    void InitEventsSystem();
    // A wheel that moves on the screen later keeps this centre.
    void UpdateRect();

protected:
    void start() override;
    void update() override;
};

}  // namespace game
