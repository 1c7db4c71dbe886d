#pragma once

#include <functional>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"

namespace engine {

class Camera;
class TypeRegistry;

// Draws the scene in the runtime's render phase: every active MeshRenderer, seen from the active
// Camera, then the overlay passes (the UI) in the order they were added. Without an active
// camera only the sky and the overlay are drawn. While drawing is off (headless frames nobody
// captures) the phase does no GL work at all.
class RenderSystem : public System {
public:
    using OverlayPass = std::function<void(Renderer&)>;

    // The renderer must outlive the system.
    explicit RenderSystem(Renderer& renderer) : renderer_(renderer) {}

    void setFrameSize(int widthPx, int heightPx) {
        widthPx_ = widthPx;
        heightPx_ = heightPx;
    }
    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    SceneLighting& lighting() { return lighting_; }
    void addOverlayPass(OverlayPass pass) { overlayPasses_.push_back(std::move(pass)); }

    Renderer& renderer() { return renderer_; }
    int drawCalls() const { return renderer_.drawCalls(); }
    // The camera a frame would be drawn from now; null when there is none.
    static Camera* activeCamera(Runtime& runtime);

    void render(Runtime& runtime) override;
    // Draws the scene as it stands now, whether drawing is on or not, and reads the picture:
    // the screenshot of a headless run, taken between frames.
    Readback capture(Runtime& runtime);

private:
    void draw(Runtime& runtime);

    Renderer& renderer_;
    SceneLighting lighting_;
    std::vector<OverlayPass> overlayPasses_;
    int widthPx_ = 1280;
    int heightPx_ = 720;
    bool drawing_ = true;
};

// "Camera" and "MeshRenderer" for scene files. A MeshRenderer's mesh and material are set by
// the code that builds them (content generators), not read from the file.
void registerRenderTypes(TypeRegistry& types);

}  // namespace engine
