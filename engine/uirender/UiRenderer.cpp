/*
 * Turns the UI draw list into textured overlay quads for the renderer. draw() sends world texts
 * first, if there is a camera, and then the screen items in list order, converting from y up to
 * the overlay's y down. Pictures get their texture from the picture cache or, for images made at
 * run time, from a table keyed by the image's ownership. Both text paths lay out glyphs into a
 * shared atlas, bring its GPU pages up to date through uploadAtlas, and only then emit one quad
 * per glyph. Textures made here live until their image is released or releaseTextures is called.
 */
#include "engine/uirender/UiRenderer.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/font/TextLayout.h"

namespace engine {

namespace {

// UI corners run bottom-left, top-left, top-right, bottom-right with y up; the overlay wants
// top-left, top-right, bottom-right, bottom-left with y down.
constexpr int kOverlayOrder[4] = {1, 2, 3, 0};

// Converts between y up and y down in either direction, as applying it twice gives the point back.
// On a screen 1080 high, y = 1000 becomes 80.
glm::vec2 flip(glm::vec2 p, float heightPx) { return {p.x, heightPx - p.y}; }

// The overlay's rectangle starts at its top edge, which is the clip's max.y before flipping. On a
// screen 1080 high, a clip from y = 200 to 500 gets top 1080 - 500 = 580 and height 300. A
// disabled clip leaves the quad unclipped.
void applyClip(OverlayQuad& quad, const ClipRect& clip, float heightPx) {
    if (!clip.enabled) return;
    quad.clipped = true;
    quad.clipRect = {clip.pixels.min.x, heightPx - clip.pixels.max.y, clip.pixels.width(), clip.pixels.height()};
}

glm::vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

HorizontalAlign horizontalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft: case TextAlignment::MiddleLeft: case TextAlignment::LowerLeft:
            return HorizontalAlign::Left;
        case TextAlignment::UpperCenter: case TextAlignment::MiddleCenter: case TextAlignment::LowerCenter:
            return HorizontalAlign::Centre;
        // Covers the three right-hand alignments. An enumerator added later would also land here
        // unless it gets its own case.
        default:
            return HorizontalAlign::Right;
    }
}

VerticalAlign verticalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft: case TextAlignment::UpperCenter: case TextAlignment::UpperRight:
            return VerticalAlign::Top;
        case TextAlignment::MiddleLeft: case TextAlignment::MiddleCenter: case TextAlignment::MiddleRight:
            return VerticalAlign::Middle;
        default:
            return VerticalAlign::Bottom;
    }
}

// A glyph's corners in layout pixels and in its atlas page, top-left first, clockwise.
struct GlyphCorners {
    std::array<glm::vec2, 4> layout;
    std::array<glm::vec2, 4> uv;
};

// Layout and atlas coordinates are listed in the same corner order, so index i in one belongs to
// index i in the other. Both run downwards from the top here, which is why glyphs need no v flip
// as pictures do in drawQuad.
GlyphCorners cornersOf(const GlyphQuad& g) {
    const TextRect& r = g.screen;
    return {{glm::vec2{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
            {glm::vec2{g.uv.u0, g.uv.v0}, {g.uv.u1, g.uv.v0}, {g.uv.u1, g.uv.v1}, {g.uv.u0, g.uv.v1}}};
}

int roundedSize(float pixels) { return std::max(1, static_cast<int>(std::lround(pixels))); }

}  // namespace

UiRenderer::UiRenderer(Renderer& renderer, const std::filesystem::path& contentDir, Log& log)
    : log_(log), pictures_(renderer, contentDir, log) {
    // A font that fails to load is only a warning, as the remaining faces can still serve. With no
    // face at all the renderer keeps working: the text methods return early and quads are still
    // drawn.
    for (const std::string& problem : fonts_.addFaces(defaultFontSources())) log_.warning("font: " + problem);
    if (fonts_.faceCount() == 0) log_.error("font: no font could be loaded; texts will not show");
}

void UiRenderer::draw(Renderer& renderer, const UiDrawList& list, glm::vec2 viewportPx,
                      const PerspectiveCamera* camera) {
    // Texts in the world lie under the screen's widgets.
    if (camera && viewportPx.x > 0.0f && viewportPx.y > 0.0f) {
        // The aspect ratio divides by the viewport's height, hence the check for positive sizes
        // above.
        glm::mat4 viewProjection = camera->projection(viewportPx.x / viewportPx.y) * camera->view();
        for (const WorldTextItem& text : list.worldTexts) drawWorldText(renderer, text, viewProjection, viewportPx);
    }
    // The list was laid out for its own screen size; a viewport of another size would only
    // happen for a frame between a resize and the next layout.
    float heightPx = list.screenSize.y > 0.0f ? list.screenSize.y : viewportPx.y;
    // List order is draw order, so the items must be submitted as they come; grouping them by kind
    // or texture would change which widget covers which.
    for (const UiDrawItem& item : list.items) {
        if (const auto* quad = std::get_if<UiQuad>(&item)) {
            drawQuad(renderer, *quad, heightPx);
        } else if (const auto* text = std::get_if<UiTextItem>(&item)) {
            drawText(renderer, *text, heightPx);
        }
    }
    // Done after the items, when runtimeTexture has looked up what this list uses; a picture the
    // list still shares has not expired and keeps its texture.
    dropReleasedPictures(renderer);
}

TextureHandle UiRenderer::runtimeTexture(Renderer& renderer, const std::shared_ptr<const Image>& picture) {
    for (const RuntimePicture& known : runtimePictures_) {
        // Neither owner ordering before the other means both share one control block, that is, the
        // same image. Comparing addresses would not do: a new image can be allocated where a
        // released one was and would then get the old texture. The entry's weak reference keeps
        // the control block from being reused.
        if (!known.source.owner_before(picture) && !picture.owner_before(known.source)) return known.texture;
    }
    // An empty picture is remembered with an empty handle, so it is not handed to createTexture.
    // The pixels are uploaded once per image object; later changes to them do not reach the
    // texture.
    TextureHandle texture = picture->empty() ? TextureHandle{} : renderer.createTexture(*picture);
    runtimePictures_.push_back({picture, texture});
    return texture;
}

void UiRenderer::dropReleasedPictures(Renderer& renderer) {
    std::erase_if(runtimePictures_, [&renderer](const RuntimePicture& known) {
        if (!known.source.expired()) return false;
        // Entries for empty pictures hold no texture, so there is nothing to destroy for them.
        if (known.texture) renderer.destroyTexture(known.texture);
        return true;
    });
}

void UiRenderer::drawQuad(Renderer& renderer, const UiQuad& ui, float heightPx) {
    OverlayQuad quad;
    quad.freeForm = true;
    for (int i = 0; i < 4; ++i) {
        // Position and texture coordinate are taken from the same source corner, which keeps the
        // picture attached to its corners when the order changes. Overlay corner 0, the top left,
        // comes from UI corner 1. The v coordinate is flipped along with y.
        int from = kOverlayOrder[i];
        quad.cornersPx[i] = flip(ui.corners[from], heightPx);
        quad.cornerUvs[i] = {ui.uvs[from].x, 1.0f - ui.uvs[from].y};
    }
    quad.tint = toVec4(ui.color);
    // A run-time picture takes precedence over a texture name. With neither, the texture handle
    // stays unset and the quad carries only its tint.
    if (ui.picture) {
        quad.texture = runtimeTexture(renderer, ui.picture);
    } else if (!ui.texture.empty()) {
        // How large the whole picture shows: the quad's edges over the share of it they sample.
        const float across = glm::length(quad.cornersPx[1] - quad.cornersPx[0]);
        const float down = glm::length(quad.cornersPx[3] - quad.cornersPx[0]);
        const float uSpan = std::abs(quad.cornerUvs[1].x - quad.cornerUvs[0].x);
        const float vSpan = std::abs(quad.cornerUvs[3].y - quad.cornerUvs[0].y);
        // A quad 100 pixels wide that samples u from 0.25 to 0.75 shows half the picture, so the
        // whole would be 200 pixels wide. A span close to zero gives 0 instead of a division by
        // almost nothing.
        const glm::vec2 wholePx{uSpan > 1e-4f ? across / uSpan : 0.0f, vSpan > 1e-4f ? down / vSpan : 0.0f};
        quad.texture = pictures_.get(ui.texture, wholePx);
    }
    applyClip(quad, ui.clip, heightPx);
    renderer.drawQuad(quad);
}

void UiRenderer::drawText(Renderer& renderer, const UiTextItem& item, float heightPx) {
    if (item.text.empty() || fonts_.faceCount() == 0) return;
    // The text's frame on screen (y down): origin at its top-left corner, axes along its edges,
    // so turned and scaled labels lay out in their own box and are mapped afterwards.
    glm::vec2 topLeft = flip(item.corners[1], heightPx);
    glm::vec2 topRight = flip(item.corners[2], heightPx);
    glm::vec2 bottomLeft = flip(item.corners[0], heightPx);
    float width = glm::length(topRight - topLeft);
    float height = glm::length(bottomLeft - topLeft);
    // Written as a negated comparison so that a NaN size is rejected too. It also keeps the
    // divisions for the axes below away from zero.
    if (!(width > 0.5f) || !(height > 0.5f)) return;
    glm::vec2 xAxis = (topRight - topLeft) / width;
    glm::vec2 yAxis = (bottomLeft - topLeft) / height;

    TextLayoutDef def;
    def.fontSizePixels = roundedSize(item.fontSizePixels);
    def.horizontal = horizontalOf(item.alignment);
    def.vertical = verticalOf(item.alignment);
    def.wordWrap = item.wrap;
    def.bestFit = item.bestFit;
    def.minFontSizePixels = roundedSize(item.minSizePixels);
    // Keeps the best-fit range from being inverted: a minimum of 20 with a maximum of 12 gives 20
    // for both.
    def.maxFontSizePixels = std::max(def.minFontSizePixels, roundedSize(item.maxSizePixels));
    TextLayoutResult layout = layoutText(fonts_, atlas_, item.text, TextRect{0, 0, width, height}, def);
    // Must come after the layout, which can add glyphs and pages to the atlas, and before the
    // quads, which look up their page's texture in pages_.
    uploadAtlas(renderer);

    for (const GlyphQuad& g : layout.quads) {
        if (g.page < 0 || g.page >= static_cast<int>(pages_.size())) continue;
        OverlayQuad quad;
        quad.freeForm = true;
        GlyphCorners corners = cornersOf(g);
        const auto& local = corners.layout;
        const auto& uv = corners.uv;
        for (int i = 0; i < 4; ++i) {
            // Maps a point of the label's own box to the screen. For a label turned so that its
            // xAxis is (0, 1) and its yAxis is (-1, 0), the layout point (10, 2) lands at topLeft
            // + (-2, 10).
            quad.cornersPx[i] = topLeft + xAxis * local[i].x + yAxis * local[i].y;
            quad.cornerUvs[i] = uv[i];
        }
        quad.texture = pages_[static_cast<std::size_t>(g.page)];
        quad.tint = toVec4(item.color);
        applyClip(quad, item.clip, heightPx);
        renderer.drawQuad(quad);
    }
}

void UiRenderer::drawWorldText(Renderer& renderer, const WorldTextItem& item, const glm::mat4& viewProjection,
                               glm::vec2 viewportPx) {
    if (item.text.empty() || fonts_.faceCount() == 0 || !(item.lineHeightMeters > 0.0f)) return;
    // Laid out at a fixed pixel size around a point, then scaled so one line is the given
    // height in metres, in the object's x-y plane (x right, y up).
    constexpr int kLayoutPixels = 64;
    TextLayoutDef def;
    def.fontSizePixels = kLayoutPixels;
    def.horizontal = horizontalOf(item.anchor);
    def.vertical = verticalOf(item.anchor);
    def.wordWrap = false;
    // The empty rectangle makes its origin the point the text is aligned around, so the anchor
    // decides on which side of the object's origin the text lies.
    TextLayoutResult layout = layoutText(fonts_, atlas_, item.text, TextRect{0, 0, 0, 0}, def);
    uploadAtlas(renderer);
    if (layout.lines.empty() || layout.heightPixels <= 0.0f) return;
    // Spreads the wanted height of all lines over the laid-out pixels: two lines of 0.2 m laid out
    // 160 pixels high give 0.4 / 160 = 0.0025 m per pixel. The check above keeps the height from
    // being zero.
    float metresPerPixel = item.lineHeightMeters * static_cast<float>(layout.lines.size()) / layout.heightPixels;

    auto toScreen = [&](glm::vec2 layoutPx, glm::vec2& out) {
        glm::vec4 world = item.worldMatrix * glm::vec4(layoutPx.x * metresPerPixel, -layoutPx.y * metresPerPixel, 0, 1);
        glm::vec4 clip = viewProjection * world;
        // Dividing by a w near zero or below it would throw the point far off or mirror it, so
        // this has to be tested before the division.
        if (clip.w <= 1e-4f) return false;  // behind the camera
        glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
        // Maps -1..1 to pixels with y turned downwards: in a 1920 x 1080 viewport, (0.5, 0.5)
        // becomes (1440, 270).
        out = {(ndc.x * 0.5f + 0.5f) * viewportPx.x, (0.5f - ndc.y * 0.5f) * viewportPx.y};
        return true;
    };
    for (const GlyphQuad& g : layout.quads) {
        if (g.page < 0 || g.page >= static_cast<int>(pages_.size())) continue;
        OverlayQuad quad;
        quad.freeForm = true;
        GlyphCorners corners = cornersOf(g);
        const auto& local = corners.layout;
        const auto& uv = corners.uv;
        bool visible = true;
        for (int i = 0; i < 4 && visible; ++i) {
            visible = toScreen(local[i], quad.cornersPx[i]);
            quad.cornerUvs[i] = uv[i];
        }
        // One corner behind the camera drops the whole glyph, as its quad has no complete outline
        // on the screen. The text's other glyphs are still drawn.
        if (!visible) continue;
        quad.texture = pages_[static_cast<std::size_t>(g.page)];
        quad.tint = toVec4(item.color);
        renderer.drawQuad(quad);
    }
}

void UiRenderer::uploadAtlas(Renderer& renderer) {
    for (int i = 0; i < atlas_.pageCount(); ++i) {
        // pages_ runs parallel to the atlas pages, so a page without a texture is always the next
        // to append. It is uploaded whole, which includes the glyphs already on it.
        if (i >= static_cast<int>(pages_.size())) {
            pages_.push_back(renderer.createTexture(atlas_.pageImage(i)));
            atlas_.markPageUploaded(i);
        } else if (atlas_.pageDirty(i)) {
            // Only the new glyphs' box: a whole 1024 x 1024 page is 4 MB to copy for each word.
            const AtlasPixelRect changed = atlas_.pageDirtyRect(i);
            const TextureHandle page = pages_[static_cast<std::size_t>(i)];
            if (changed.width > 0 && changed.height > 0 &&
                !renderer.updateTextureRegion(page, atlas_.pageImage(i, changed), {changed.x, changed.y, changed.width, changed.height})) {
                // The fallback when the region update reports failure: the whole page is sent, so
                // the page can be marked as uploaded either way.
                renderer.updateTexture(page, atlas_.pageImage(i));
            }
            atlas_.markPageUploaded(i);
        }
    }
}

// The renderer passed in must be the one that created the textures. The atlas is emptied together
// with pages_ so that page numbers start again from zero in both; later draws lay out their glyphs
// anew and create fresh pages.
void UiRenderer::releaseTextures(Renderer& renderer) {
    for (TextureHandle page : pages_) renderer.destroyTexture(page);
    pages_.clear();
    for (const RuntimePicture& known : runtimePictures_) {
        if (known.texture) renderer.destroyTexture(known.texture);
    }
    runtimePictures_.clear();
    pictures_.clear();
    atlas_.clear();
}

}  // namespace engine
