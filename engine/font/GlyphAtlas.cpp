/*
 * Keeps rasterised glyphs in shared pages and remembers where each one went, along with advances
 * and kerning. A first request to glyph() renders through FontLibrary, then place() finds room,
 * copies the coverage and widens the page's dirty box. The uploading side reads that box with
 * pageDirtyRect, builds its picture with pageImage and ends with markPageUploaded, after which the
 * box starts afresh. The caches and pages are dropped together by clear().
 */
#include "engine/font/GlyphAtlas.h"

#include <algorithm>

namespace engine {

// The limits hold for the atlas's lifetime: a page has a positive size and at least one page may
// be opened, which the packing and UV arithmetic rely on.
GlyphAtlas::GlyphAtlas(GlyphAtlasDef def) : def_(def) {
    def_.pageSizePixels = std::clamp(def_.pageSizePixels, 16, 8192);
    def_.paddingPixels = std::clamp(def_.paddingPixels, 0, 16);
    def_.maxPages = std::max(def_.maxPages, 1);
}

// Packs face into the top 16 bits, size into the next 16 and glyph into the low 32: face 1, size
// 16, glyph 5 gives 0x0001001000000005. Clamping as FontLibrary does lets sizes 600 and 512 share
// one entry.
std::uint64_t GlyphAtlas::key(GlyphId id, int pixelSize) {
    pixelSize = std::clamp(pixelSize, FontLibrary::minPixelSize, FontLibrary::maxPixelSize);
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(id.face)) << 48) |
           (static_cast<std::uint64_t>(pixelSize) << 32) | id.glyph;
}

AtlasGlyph GlyphAtlas::glyph(FontLibrary& fonts, GlyphId id, int pixelSize) {
    const std::uint64_t glyphKey = key(id, pixelSize);
    if (auto found = glyphs_.find(glyphKey); found != glyphs_.end()) return found->second;
    AtlasGlyph entry;
    if (std::optional<GlyphBitmap> bitmap = fonts.renderGlyph(id, pixelSize)) {
        entry.widthPixels = bitmap->widthPixels;
        entry.heightPixels = bitmap->heightPixels;
        entry.leftPixels = bitmap->leftPixels;
        entry.topPixels = bitmap->topPixels;
        entry.advancePixels = bitmap->advancePixels;
        advances_[glyphKey] = bitmap->advancePixels;
        // A blank glyph such as a space keeps its metrics but takes no room in a page.
        const bool blank = std::none_of(bitmap->coverage.begin(), bitmap->coverage.end(),
                                        [](std::uint8_t value) { return value != 0; });
        if (!blank && !place(*bitmap, entry)) {
            // Not cached: a later clear() may make room for it.
            return entry;
        }
    }
    // A glyph that failed to render is cached too, with page -1 and zero metrics, so it is not
    // tried again until clear().
    glyphs_.emplace(glyphKey, entry);
    return entry;
}

float GlyphAtlas::advance(FontLibrary& fonts, GlyphId id, int pixelSize) {
    const std::uint64_t glyphKey = key(id, pixelSize);
    if (auto found = advances_.find(glyphKey); found != advances_.end()) return found->second;
    // A glyph that cannot be loaded measures as zero, and that zero is cached as well.
    const float value = fonts.glyphAdvance(id, pixelSize).value_or(0.0f);
    advances_.emplace(glyphKey, value);
    return value;
}

float GlyphAtlas::kerning(FontLibrary& fonts, GlyphId left, GlyphId right, int pixelSize) {
    if (left.face != right.face) return 0.0f;
    // Both glyphs share face and size here, so the right one adds only its glyph index.
    const PairKey pair{key(left, pixelSize), right.glyph};
    if (auto found = kernings_.find(pair); found != kernings_.end()) return found->second;
    const float value = fonts.kerning(left, right, pixelSize);
    kernings_.emplace(pair, value);
    return value;
}

AtlasPixelRect GlyphAtlas::pageDirtyRect(int index) const {
    const Page& page = pages_.at(static_cast<std::size_t>(index));
    // Corners become a size: left 10 and right 18 give a width of 8. A page with nothing pending
    // gives an empty rectangle.
    if (!page.dirty) return {};
    return {page.dirtyLeft, page.dirtyTop, page.dirtyRight - page.dirtyLeft, page.dirtyBottom - page.dirtyTop};
}

void GlyphAtlas::markPageUploaded(int index) {
    // Call this only after the dirty region has been copied, since the record of what changed is
    // lost here.
    Page& page = pages_.at(static_cast<std::size_t>(index));
    page.dirty = false;
    page.dirtyLeft = page.dirtyTop = page.dirtyRight = page.dirtyBottom = 0;
}

bool GlyphAtlas::anyPageDirty() const {
    return std::any_of(pages_.begin(), pages_.end(), [](const Page& page) { return page.dirty; });
}

// AtlasGlyph values handed out earlier name pages that no longer exist, so callers must ask for
// their glyphs again.
void GlyphAtlas::clear() {
    pages_.clear();
    glyphs_.clear();
    advances_.clear();
    kernings_.clear();
    overflowed_ = false;
}

// The dirty box starts as the whole page, so the first upload also carries the zeroed background;
// place() can only widen the box, so it stays whole until then.
GlyphAtlas::Page& GlyphAtlas::openPage() {
    Page page{std::vector<std::uint8_t>(static_cast<std::size_t>(def_.pageSizePixels) * def_.pageSizePixels, 0),
              ShelfPacker(def_.pageSizePixels, def_.pageSizePixels), true, 0, 0, def_.pageSizePixels,
              def_.pageSizePixels};
    pages_.push_back(std::move(page));
    return pages_.back();
}

Image GlyphAtlas::pageImage(int index) const {
    return pageImage(index, {0, 0, def_.pageSizePixels, def_.pageSizePixels});
}

Image GlyphAtlas::pageImage(int index, const AtlasPixelRect& region) const {
    const Page& page = pages_.at(static_cast<std::size_t>(index));
    const int size = def_.pageSizePixels;
    const int left = std::clamp(region.x, 0, size), top = std::clamp(region.y, 0, size);
    // The lower bounds left and top keep the size from going negative. On a 1024 page, x 1000 with
    // width 50 is cut to 24 pixels.
    const int right = std::clamp(region.x + region.width, left, size), bottom = std::clamp(region.y + region.height, top, size);
    Image image{right - left, bottom - top, {}};
    // White with the coverage as alpha, so bilinear filtering at glyph edges fades to white,
    // not black.
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 255);
    if (image.rgba.empty()) return image;
    // Starts at the first alpha byte and steps over the white RGB of each pixel.
    std::uint8_t* target = image.rgba.data() + 3;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* source = &page.coverage[static_cast<std::size_t>(y) * size + static_cast<std::size_t>(left)];
        for (int x = left; x < right; ++x, target += 4) *target = *source++;
    }
    return image;
}

// Returns false only when the page limit stops it, which tells glyph() not to cache. A glyph too
// big for a page returns true with page still -1, so that outcome is cached.
bool GlyphAtlas::place(const GlyphBitmap& bitmap, AtlasGlyph& out) {
    const int padding = def_.paddingPixels;
    const int boxWidth = bitmap.widthPixels + 2 * padding;
    const int boxHeight = bitmap.heightPixels + 2 * padding;
    if (boxWidth > def_.pageSizePixels || boxHeight > def_.pageSizePixels) return true;  // drawn as nothing
    // An older page may still have a shelf that suits a glyph of another size.
    std::optional<ShelfPacker::Spot> spot;
    int pageIndex = 0;
    for (; pageIndex < pageCount() && !spot; ++pageIndex) spot = pages_[static_cast<std::size_t>(pageIndex)].packer.place(boxWidth, boxHeight);
    // The loop steps once more after a hit, so a spot in page 0 leaves the index at 1 and this
    // takes it back. Without a hit the index is replaced below.
    --pageIndex;
    if (!spot) {
        if (pageCount() >= def_.maxPages) {
            overflowed_ = true;
            return false;
        }
        openPage();
        pageIndex = pageCount() - 1;
        spot = pages_.back().packer.place(boxWidth, boxHeight);
        if (!spot) return true;
    }
    Page& page = pages_[static_cast<std::size_t>(pageIndex)];
    // The spot is the corner of the padded box: at x 24 with padding 1 the glyph starts at 25, and
    // the border keeps the zeros from openPage.
    const int left = spot->x + padding;
    const int top = spot->y + padding;
    for (int y = 0; y < bitmap.heightPixels; ++y) {
        const std::uint8_t* source = &bitmap.coverage[static_cast<std::size_t>(y) * bitmap.widthPixels];
        std::uint8_t* target = &page.coverage[static_cast<std::size_t>(top + y) * def_.pageSizePixels + left];
        std::copy(source, source + bitmap.widthPixels, target);
    }
    if (!page.dirty) {
        page.dirtyLeft = left;
        page.dirtyTop = top;
        page.dirtyRight = left + bitmap.widthPixels;
        page.dirtyBottom = top + bitmap.heightPixels;
    } else {
        page.dirtyLeft = std::min(page.dirtyLeft, left);
        page.dirtyTop = std::min(page.dirtyTop, top);
        page.dirtyRight = std::max(page.dirtyRight, left + bitmap.widthPixels);
        page.dirtyBottom = std::max(page.dirtyBottom, top + bitmap.heightPixels);
    }
    page.dirty = true;
    const float size = static_cast<float>(def_.pageSizePixels);
    out.page = pageIndex;
    // UVs lie on the glyph's outer pixel edges, without the padding: left 25 and width 10 on a
    // 1024 page give 25/1024 to 35/1024.
    out.uv = {static_cast<float>(left) / size, static_cast<float>(top) / size,
              static_cast<float>(left + bitmap.widthPixels) / size, static_cast<float>(top + bitmap.heightPixels) / size};
    return true;
}

}  // namespace engine
