#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/font/FontLibrary.h"
#include "engine/font/ShelfPacker.h"
#include "engine/io/Image.h"

namespace engine {

struct GlyphAtlasDef {
    int pageSizePixels = 1024;  // pages are square
    int paddingPixels = 1;      // clear border round each glyph so filtering never bleeds
    int maxPages = 8;
};

// Pixels of a page from its top-left.
struct AtlasPixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Texture coordinates in [0, 1], v downwards from the top row of the page.
struct AtlasUvRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (blank glyph, too big for a page, or atlas full)
    AtlasUvRect uv;
    int widthPixels = 0;
    int heightPixels = 0;
    int leftPixels = 0;  // from the pen to the bitmap's left edge
    int topPixels = 0;   // from the baseline up to the bitmap's top edge
    float advancePixels = 0;
};

// Rasterised glyphs packed into fixed-size pages, drawn as RGBA pictures: white RGB, coverage
// in alpha. A page keeps only the coverage, one byte a pixel, and makes the picture of a
// region when it is uploaded: the other three bytes are white everywhere. Pages never move or
// resize, so a glyph's page and UV rect stay valid until clear(); when a page
// is full the next glyph opens a new one. Entries are cached by (face, glyph, pixel size),
// so one atlas serves one FontLibrary.
class GlyphAtlas {
public:
    explicit GlyphAtlas(GlyphAtlasDef def = {});

    // Rasterises on first use; later calls are a lookup.
    AtlasGlyph glyph(FontLibrary& fonts, GlyphId id, int pixelSize);
    // The advance alone, for measuring at sizes that may never be drawn.
    float advance(FontLibrary& fonts, GlyphId id, int pixelSize);
    // Cached FontLibrary::kerning: asking FreeType means switching the face's size, which
    // costs far more than the lookup when best fit tries several sizes.
    float kerning(FontLibrary& fonts, GlyphId left, GlyphId right, int pixelSize);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The whole page as a picture (to make its texture from), or the region given alone (to
    // put into the texture in place); a region past the page's edge is cut to it.
    Image pageImage(int index) const;
    Image pageImage(int index, const AtlasPixelRect& region) const;
    // Set when a glyph is added to the page; the renderer re-uploads and clears it.
    bool pageDirty(int index) const { return pages_.at(static_cast<std::size_t>(index)).dirty; }
    // The part of a dirty page that changed since it was last uploaded (the whole page when it
    // is new), so an upload copies only that.
    AtlasPixelRect pageDirtyRect(int index) const;
    void markPageUploaded(int index);
    bool anyPageDirty() const;
    // True once a glyph was refused because every page was full.
    bool overflowed() const { return overflowed_; }
    const GlyphAtlasDef& def() const { return def_; }

    // Forgets every glyph and page (say after a language switch filled the atlas).
    void clear();

private:
    struct Page {
        std::vector<std::uint8_t> coverage;  // pageSizePixels squared, rows from the top
        ShelfPacker packer;
        bool dirty = true;
        // Changed since the last upload, as the corners of a box.
        int dirtyLeft = 0, dirtyTop = 0, dirtyRight = 0, dirtyBottom = 0;
    };

    static std::uint64_t key(GlyphId id, int pixelSize);
    bool place(const GlyphBitmap& bitmap, AtlasGlyph& out);
    Page& openPage();

    GlyphAtlasDef def_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::unordered_map<std::uint64_t, float> advances_;
    struct PairKey {
        std::uint64_t left;  // key() of the left glyph, which carries face and size
        std::uint32_t right;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const { return std::hash<std::uint64_t>{}(k.left * 0x9E3779B97F4A7C15ull ^ k.right); }
    };
    std::unordered_map<PairKey, float, PairKeyHash> kernings_;
    bool overflowed_ = false;
};

}  // namespace engine
