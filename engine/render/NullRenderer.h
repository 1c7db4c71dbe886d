#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/SlotPool.h"

namespace engine {

// Stands in when no GL context can be had. Every call is accepted and resources get real
// handles, so the game runs unchanged, but nothing is drawn and readback fails.
class NullRenderer final : public Renderer {
public:
    MeshHandle createMesh(const MeshData& data) override;
    void destroyMesh(MeshHandle mesh) override;
    bool isAlive(MeshHandle mesh) const override;
    TextureHandle createTexture(const Image& image, TextureSampling sampling = TextureSampling::Linear) override;
    bool updateTexture(TextureHandle texture, const Image& image) override;
    bool updateTextureRegion(TextureHandle texture, const Image& image, const PixelRect& region) override;
    void destroyTexture(TextureHandle texture) override;
    bool isAlive(TextureHandle texture) const override;

    void beginFrame(const FrameDef&) override { stats_ = {}; }
    void setCamera(const PerspectiveCamera&) override {}
    void setLighting(const SceneLighting&) override {}
    void submit(MeshHandle, const std::shared_ptr<Material>&, const glm::mat4&) override {}
    void drawQuad(const OverlayQuad&) override {}
    void endFrame() override {}

    const FrameStats& stats() const override { return stats_; }
    Readback readPixels() override;
    bool drawsPictures() const override { return false; }

private:
    FrameStats stats_;
    struct Nothing {};
    struct Size {
        int width = 0, height = 0;
    };
    render_detail::SlotPool<Nothing> meshes_;
    render_detail::SlotPool<Size> textures_;
};

}  // namespace engine
