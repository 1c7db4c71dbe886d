#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/font/FontLibrary.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Log;

// Draws a frame's UI draw list through the renderer's overlay: widget quads (pictures loaded
// from the content folder on first use), and texts laid out with the font chain into a glyph
// atlas whose pages are uploaded as they change. UI coordinates have their origin at the
// bottom-left; the overlay's is the top-left.
class UiRenderer {
public:
    UiRenderer(std::filesystem::path contentDir, Log& log);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void draw(Renderer& renderer, const UiDrawList& list, glm::vec2 viewportPx);
    // GPU resources belong to a renderer: forget them when it goes away.
    void releaseTextures(Renderer& renderer);

    FontLibrary& fonts() { return fonts_; }

private:
    void drawQuad(Renderer& renderer, const UiQuad& quad, float heightPx);
    void drawText(Renderer& renderer, const UiTextItem& text, float heightPx);
    TextureHandle sprite(Renderer& renderer, const std::string& path);
    void uploadAtlas(Renderer& renderer);

    std::filesystem::path contentDir_;
    Log& log_;
    FontLibrary fonts_;
    GlyphAtlas atlas_;
    std::vector<TextureHandle> pages_;
    std::map<std::string, TextureHandle> sprites_;  // an empty handle remembers a failed load
};

}  // namespace engine
