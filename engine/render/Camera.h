#pragma once

#include "engine/core/Component.h"
#include "engine/render/PerspectiveCamera.h"

namespace engine {

// A perspective camera on a scene object, looking along the object's forward (+Z) with its
// right (+X) to the right of the screen. Of the active cameras, the one with the highest
// `depth` draws the scene (the earliest created among equals).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;

    // The view from where the picture shows the object now: its own pose, or, on something
    // that moves in physics steps, where that is drawn (see MotionHistory).
    PerspectiveCamera view() const;
};

}  // namespace engine
