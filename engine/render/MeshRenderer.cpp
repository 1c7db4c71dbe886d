#include "engine/render/MeshRenderer.h"

namespace engine {

bool drawnFar(bool wasFar, float distanceM, float farFromM, float marginM) {
    // NaN compares false both ways: such a distance keeps the look.
    return wasFar ? !(distanceM < farFromM - marginM) : distanceM > farFromM + marginM;
}

MeshHandle MeshRenderer::lookFor(float distanceM) {
    if (!farMesh) return mesh;
    // The first frame has no look to keep: the switch distance alone decides.
    const bool far = look_ == Look::Unset ? distanceM > farFromM : drawnFar(look_ == Look::Far, distanceM, farFromM);
    look_ = far ? Look::Far : Look::Near;
    return far ? farMesh : mesh;
}

}  // namespace engine
