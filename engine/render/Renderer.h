#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/io/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/OverlayQuad.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/SceneLighting.h"

namespace engine {

struct FrameDef {
    // The viewport from the bottom-left of the window's surface: at most its drawable size,
    // since pixels beyond it are neither drawn nor read back.
    int widthPx = 0;
    int heightPx = 0;
    // False skips every GL call of the frame: submissions are dropped and nothing is counted.
    // Headless runs leave it false except for frames that are captured.
    bool draw = true;
};

struct FrameStats {
    int drawCalls = 0;  // every GL draw of the frame: sky, meshes and overlay
    int meshDrawCalls = 0;
    int overlayDrawCalls = 0;
    int meshInstances = 0;
    int triangles = 0;
    // Parts of meshes in the view volume left out as lying wholly behind solid boxes.
    int partsHidden = 0;
};

// How a picture is sampled when it is drawn smaller than it is.
enum class TextureSampling {
    // Bilinear from the picture itself: right for pictures drawn at about their size, or down
    // to half of it, and for glyphs, which are drawn at the size they were rasterised at.
    Linear,
    // From the picture's smaller copies too (built once, on the CPU), for pictures drawn at
    // a fraction of their size, whose edges would otherwise break up.
    Mipmapped,
};

// A rectangle of pixels from the top-left of a picture.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Readback {
    bool ok = false;
    Image image;  // rows top to bottom
    std::string error;
};

// The drawing interface. A frame is begin → setCamera/setLighting → submit (3D) and
// drawQuad (overlay, in order) → end; readPixels reads the finished frame and must come before
// the window swaps. Mesh and texture handles stay valid until destroyed; a stale or empty handle
// is ignored wherever it is passed.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Empty when the data is invalid (see MeshData::valid) or too large to index.
    virtual MeshHandle createMesh(const MeshData& data) = 0;
    virtual void destroyMesh(MeshHandle mesh) = 0;
    virtual bool isAlive(MeshHandle mesh) const = 0;

    // Empty when the picture is empty or its pixel array does not match its size.
    virtual TextureHandle createTexture(const Image& image, TextureSampling sampling = TextureSampling::Linear) = 0;
    // Replaces the picture (it may change size); it is sampled Linear from then on.
    virtual bool updateTexture(TextureHandle texture, const Image& image) = 0;
    // Puts `image`, the pixels of `region` alone, into that region of the texture in place:
    // how a glyph atlas page takes its new glyphs. False, changing nothing, when the picture's
    // size is not the region's or the region is not inside the texture.
    virtual bool updateTextureRegion(TextureHandle texture, const Image& image, const PixelRect& region) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;
    virtual bool isAlive(TextureHandle texture) const = 0;

    virtual void beginFrame(const FrameDef& frame) = 0;
    virtual void setCamera(const PerspectiveCamera& camera) = 0;
    virtual void setLighting(const SceneLighting& lighting) = 0;
    // Draws of the same mesh and material are merged into one instanced call, in any order
    // within the frame.
    virtual void submit(MeshHandle mesh, const std::shared_ptr<Material>& material, const glm::mat4& model) = 0;
    virtual void drawQuad(const OverlayQuad& quad) = 0;
    virtual void endFrame() = 0;

    // Statistics of the last ended frame.
    virtual const FrameStats& stats() const = 0;
    int drawCalls() const { return stats().drawCalls; }

    // The last ended frame's pixels. Fails, with a reason, when there is nothing real to read:
    // no GL context, or a frame that skipped drawing.
    virtual Readback readPixels() = 0;
    // True when pictures are really drawn (a GL context exists).
    virtual bool drawsPictures() const = 0;
};

}  // namespace engine
