/*
 * Builds the view a frame is drawn with, joining the pose at which the motion history draws the
 * camera's object at the current step blend with the lens fields.
 */
#include "engine/render/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

PerspectiveCamera Camera::view() const {
    PerspectiveCamera camera;
    const Runtime& rt = runtime();
    const MotionHistory::Pose drawn = rt.motion().drawnPose(object(), rt.time().stepBlend);
    camera.positionM = drawn.position;
    camera.orientation = drawn.rotation;
    camera.fovYDegrees = fieldOfView;
    camera.nearM = nearClipPlane;
    camera.farM = farClipPlane;
    camera.looksAlongPlusZ = true;
    return camera;
}

}  // namespace engine
