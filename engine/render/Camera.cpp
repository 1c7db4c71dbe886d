#include "engine/render/Camera.h"

#include "engine/core/Transform.h"

namespace engine {

PerspectiveCamera Camera::view() const {
    PerspectiveCamera camera;
    camera.positionM = transform().position();
    camera.orientation = transform().rotation();
    camera.fovYDegrees = fieldOfView;
    camera.nearM = nearClipPlane;
    camera.farM = farClipPlane;
    camera.looksAlongPlusZ = true;
    return camera;
}

}  // namespace engine
