#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderSource.h"

namespace engine {

// Draws with the GL context current on the calling thread (a Window's). Opaque meshes are
// culled to the view part by part (large meshes are split into parts of neighbouring
// triangles), grouped by (mesh, part, material) and drawn instanced, one call per group, the
// nearest first; then the sky behind them; then the overlay quads in submission order, one call
// per run of quads sharing a texture.
class GlRenderer final : public Renderer {
public:
    // Empty, with the driver's message logged, when the programs do not build. With a folder
    // the linked programs are kept there and taken from there in later runs (see
    // ProgramBinaryCache).
    static std::unique_ptr<GlRenderer> create(GlDialect dialect, Log& log, const std::filesystem::path& programFolder = {});
    ~GlRenderer() override;

    MeshHandle createMesh(const MeshData& data) override;
    void destroyMesh(MeshHandle mesh) override;
    bool isAlive(MeshHandle mesh) const override;
    TextureHandle createTexture(const Image& image, TextureSampling sampling = TextureSampling::Linear) override;
    bool updateTexture(TextureHandle texture, const Image& image) override;
    bool updateTextureRegion(TextureHandle texture, const Image& image, const PixelRect& region) override;
    void destroyTexture(TextureHandle texture) override;
    bool isAlive(TextureHandle texture) const override;

    void beginFrame(const FrameDef& frame) override;
    void setCamera(const PerspectiveCamera& camera) override;
    void setLighting(const SceneLighting& lighting) override;
    void submit(MeshHandle mesh, const std::shared_ptr<Material>& material, const glm::mat4& model) override;
    void drawQuad(const OverlayQuad& quad) override;
    void endFrame() override;

    const FrameStats& stats() const override;
    Readback readPixels() override;
    bool drawsPictures() const override { return true; }

private:
    struct State;
    explicit GlRenderer(std::unique_ptr<State> state);
    void drawSky();
    void drawMeshes();
    void drawOverlay();
    void deletePendingTextures();
    // The GL texture a quad samples; false for a destroyed picture, which draws nothing.
    bool overlayTexture(TextureHandle texture, std::uint32_t& glTexture) const;
    void addOverlayToRun(std::uint32_t glTexture);

    std::unique_ptr<State> state_;
};

}  // namespace engine
