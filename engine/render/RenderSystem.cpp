/*
 * Draws one frame of the scene through the renderer: lighting, camera, meshes, then overlay
 * passes, all between beginFrame and endFrame. The per-frame render obeys the drawing switch,
 * while capture goes straight to the same drawing path.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

Camera* RenderSystem::activeCamera(Runtime& runtime) {
    Camera* best = nullptr;
    for (Camera* camera : runtime.findComponents<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        // The highest depth wins; the strict comparison leaves equal depths to the camera found
        // first.
        if (!best || camera->depth > best->depth) best = camera;
    }
    return best;
}

void RenderSystem::render(Runtime& runtime) {
    if (!drawing_) {
        // Keeps the renderer's statistics and readback honest: this frame drew nothing.
        renderer_.beginFrame({.widthPx = widthPx_, .heightPx = heightPx_, .draw = false});
        renderer_.endFrame();
        return;
    }
    draw(runtime);
}

Readback RenderSystem::capture(Runtime& runtime) {
    draw(runtime);
    // Reads after draw has ended the frame, as readPixels needs a finished one.
    return renderer_.readPixels();
}

void RenderSystem::draw(Runtime& runtime) {
    renderer_.beginFrame({.widthPx = widthPx_, .heightPx = heightPx_});
    renderer_.setLighting(lighting_);
    if (Camera* camera = activeCamera(runtime)) {
        const PerspectiveCamera view = camera->view();
        renderer_.setCamera(view);
        const MotionHistory& motion = runtime.motion();
        const float blend = runtime.time().stepBlend;
        for (MeshRenderer* meshRenderer : runtime.findComponents<MeshRenderer>()) {
            if (!meshRenderer->isActiveAndEnabled() || !meshRenderer->mesh) continue;
            // The matrix comes from the motion history at the step blend, not straight from the
            // object, so the distance below is measured from the position being drawn.
            const glm::mat4 model = motion.drawnMatrix(meshRenderer->object(), blend);
            // Column 3 holds the translation, so the mesh is chosen by the distance from the
            // camera to the object's origin, not to its nearest surface.
            const MeshHandle look = meshRenderer->lookFor(glm::distance(glm::vec3(model[3]), view.positionM));
            renderer_.submit(look, meshRenderer->material, model);
        }
    }
    for (const OverlayPass& pass : overlayPasses_) pass(renderer_);
    renderer_.endFrame();
}

void registerRenderTypes(TypeRegistry& types) {
    types.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth);
    types.component<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
