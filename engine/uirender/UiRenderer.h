#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/font/FontLibrary.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Log;

// Draws a frame's UI draw list through the renderer's overlay: widget quads (pictures loaded
// from the content folder on first use, or made at run time and uploaded while something
// still holds them), and texts laid out with the font chain into a glyph
// atlas whose pages are uploaded as they change. UI coordinates have their origin at the
// bottom-left; the overlay's is the top-left.
class UiRenderer {
public:
    // The renderer must outlive this.
    UiRenderer(Renderer& renderer, const std::filesystem::path& contentDir, Log& log);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // World texts need the camera the scene is drawn from; without one they are left out.
    void draw(Renderer& renderer, const UiDrawList& list, glm::vec2 viewportPx,
              const PerspectiveCamera* camera = nullptr);
    // GPU resources belong to a renderer: forget them when it goes away.
    void releaseTextures(Renderer& renderer);

    FontLibrary& fonts() { return fonts_; }

private:
    void drawQuad(Renderer& renderer, const UiQuad& quad, float heightPx);
    void drawText(Renderer& renderer, const UiTextItem& text, float heightPx);
    void drawWorldText(Renderer& renderer, const WorldTextItem& text, const glm::mat4& viewProjection,
                       glm::vec2 viewportPx);
    void uploadAtlas(Renderer& renderer);
    TextureHandle runtimeTexture(Renderer& renderer, const std::shared_ptr<const Image>& picture);
    void dropReleasedPictures(Renderer& renderer);

    Log& log_;
    TextureCache pictures_;
    FontLibrary fonts_;
    // Pages of 512 x 512: the texts of a screen in one language fit on one, and each page is
    // 1 MB in memory and as much again as a texture (main memory too, on a software renderer);
    // more pages open as they are needed.
    GlyphAtlas atlas_{GlyphAtlasDef{.pageSizePixels = 512}};
    std::vector<TextureHandle> pages_;
    // Pictures made at run time, by who owns them: a picture freed and another made at the same
    // address is a new picture, never the old texture.
    struct RuntimePicture {
        std::weak_ptr<const Image> source;
        TextureHandle texture;
    };
    std::vector<RuntimePicture> runtimePictures_;
};

}  // namespace engine
