/*
 * Checks how rendered glyphs are packed into texture pages, cached, marked for upload and read
 * back as RGBA images. A test looks a character up in the font library, passes the resulting id
 * and a pixel size to the atlas, and gets back a page number, a UV rectangle and the advance. Page
 * -1 means that the glyph has an advance but no pixels on a page. The library is loaded afresh for
 * each test and passed to the atlas with each glyph request, while the atlas itself belongs to the
 * single test.
 */
#include "engine/font/GlyphAtlas.h"

#include <gtest/gtest.h>

#include "engine/font/Utf8.h"
#include "tests/engine/font/FontTestFonts.h"

namespace engine {
namespace {

class GlyphAtlasTest : public testing::Test {
protected:
    // An ASSERT in the helper returns only from the helper, but after a fatal failure in SetUp
    // gtest doesn't run the test body.
    void SetUp() override { test::loadDefaultFonts(fonts_); }

    // The atlas pixels under a glyph's UV rect, as the renderer will sample them.
    static int inkedPixels(const GlyphAtlas& atlas, const AtlasGlyph& glyph) {
        const Image page = atlas.pageImage(glyph.page);
        // UVs are fractions of the page, and the second corner is exclusive. On the 1024-pixel
        // page used here both the division and this multiplication are exact, so the cast doesn't
        // lose a pixel.
        const int x0 = static_cast<int>(glyph.uv.u0 * page.width), y0 = static_cast<int>(glyph.uv.v0 * page.height);
        const int x1 = static_cast<int>(glyph.uv.u1 * page.width), y1 = static_cast<int>(glyph.uv.v1 * page.height);
        int inked = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* pixel = &page.rgba[(static_cast<std::size_t>(y) * page.width + x) * 4];
                EXPECT_EQ(pixel[0], 255);
                EXPECT_EQ(pixel[1], 255);
                EXPECT_EQ(pixel[2], 255);
                // Coverage is stored in alpha alone; the colour channels are checked to be white
                // even where the glyph is empty. The comparison adds 1 for a pixel with any
                // coverage.
                inked += pixel[3] > 0;
            }
        }
        return inked;
    }

    FontLibrary fonts_;
};

TEST_F(GlyphAtlasTest, GlyphIsWrittenUnderItsUvRect) {
    GlyphAtlas atlas;
    for (char32_t c : decodeUtf8("Aığ漂移")) {
        const AtlasGlyph glyph = atlas.glyph(fonts_, fonts_.findGlyph(c), 32);
        ASSERT_EQ(glyph.page, 0);
        // 1024 is the default page size. The UV span must equal the glyph's own width, so padding
        // is not part of the rectangle.
        EXPECT_FLOAT_EQ((glyph.uv.u1 - glyph.uv.u0) * 1024.0f, static_cast<float>(glyph.widthPixels));
        EXPECT_FLOAT_EQ((glyph.uv.v1 - glyph.uv.v0) * 1024.0f, static_cast<float>(glyph.heightPixels));
        // More than an eighth of the box must be inked: for a box of 16 by 24 pixels, more than
        // 48.
        EXPECT_GT(inkedPixels(atlas, glyph), glyph.widthPixels * glyph.heightPixels / 8);
    }
}

TEST_F(GlyphAtlasTest, ARegionsPictureIsThatPartOfThePagesPicture) {
    GlyphAtlas atlas(GlyphAtlasDef{.pageSizePixels = 256});
    for (char32_t c : decodeUtf8("Parkline")) atlas.glyph(fonts_, fonts_.findGlyph(c), 24);
    // Nothing has been marked as uploaded yet, so this box covers the letters placed above.
    const AtlasPixelRect changed = atlas.pageDirtyRect(0);
    const Image whole = atlas.pageImage(0);
    ASSERT_EQ(whole.width, 256);
    ASSERT_EQ(whole.rgba.size(), 256u * 256u * 4u);
    // The expected box is the region clipped to the 256-pixel page. From x 200 and y 230 only 56
    // by 26 pixels remain, and a 20 by 10 box starting at -5, -3 keeps 15 by 7.
    const struct {
        const char* what;
        AtlasPixelRect region;
        AtlasPixelRect expected;
    } cases[] = {
        {"the changed box", changed, changed},
        {"a box across the right and bottom edges", {200, 230, 100, 100}, {200, 230, 56, 26}},
        {"a box across the top left corner", {-5, -3, 20, 10}, {0, 0, 15, 7}},
        {"a box wholly outside", {300, 0, 10, 10}, {256, 0, 0, 10}},
    };
    for (const auto& c : cases) {
        const Image part = atlas.pageImage(0, c.region);
        ASSERT_EQ(part.width, c.expected.width) << c.what;
        // When the clipped box has no width, its height is compared with itself and so left open:
        // the picture is empty either way.
        ASSERT_EQ(part.height, c.expected.width == 0 ? part.height : c.expected.height) << c.what;
        ASSERT_EQ(part.rgba.size(), std::size_t(part.width) * std::size_t(part.height) * 4u) << c.what;
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.width; ++x) {
                for (int k = 0; k < 4; ++k) {
                    // Offsets count from the clipped corner, not the requested one. In the second
                    // case the part's first pixel is page pixel (200, 230), which starts at byte
                    // (230 * 256 + 200) * 4 = 236320.
                    const std::size_t from = ((std::size_t(c.expected.y + y) * 256u) + std::size_t(c.expected.x + x)) * 4u + k;
                    ASSERT_EQ(part.rgba[(std::size_t(y) * std::size_t(part.width) + std::size_t(x)) * 4u + k], whole.rgba[from])
                        << c.what << " at " << x << "," << y;
                }
            }
        }
    }
    // Starting at 3 and stepping by 4 visits the alpha bytes. Without this check, a blank page
    // would pass all the comparisons above.
    int inked = 0;
    for (std::size_t i = 3; i < whole.rgba.size(); i += 4) inked += whole.rgba[i] > 0;
    EXPECT_GT(inked, 200) << "the word is on the page";
}

TEST_F(GlyphAtlasTest, CachesByFaceGlyphAndSize) {
    GlyphAtlas atlas;
    const GlyphId a = fonts_.findGlyph(U'a');
    const AtlasGlyph first = atlas.glyph(fonts_, a, 20);
    // Clears the dirty mark left by the first request, so a mark seen later must come from a later
    // one.
    atlas.markPageUploaded(0);
    const AtlasGlyph again = atlas.glyph(fonts_, a, 20);
    EXPECT_EQ(again.uv.u0, first.uv.u0);
    EXPECT_EQ(again.uv.v0, first.uv.v0);
    EXPECT_FALSE(atlas.pageDirty(0)) << "a cache hit must not ask for a re-upload";

    const AtlasGlyph bigger = atlas.glyph(fonts_, a, 40);
    EXPECT_TRUE(atlas.pageDirty(0));
    EXPECT_GT(bigger.heightPixels, first.heightPixels);
    // Equal corners would give equal sums, so different sums prove that the two sizes sit in
    // different places.
    EXPECT_NE(bigger.uv.u0 + bigger.uv.v0, first.uv.u0 + first.uv.v0);
    EXPECT_EQ(atlas.advance(fonts_, a, 20), first.advancePixels);
}

TEST_F(GlyphAtlasTest, BlankGlyphsTakeNoSpace) {
    GlyphAtlas atlas;
    const AtlasGlyph space = atlas.glyph(fonts_, fonts_.findGlyph(U' '), 30);
    EXPECT_EQ(space.page, -1);
    EXPECT_GT(space.advancePixels, 0.0f);
    // Pages are opened only when a glyph needs room, so a space alone leaves the atlas without
    // any.
    EXPECT_EQ(atlas.pageCount(), 0);
}

TEST_F(GlyphAtlasTest, FullPagesOpenNewOnesUpToTheLimitThenOverflow) {
    // Three pages of 64 by 64 pixels can't hold 52 letters at size 28, so the run passes through
    // new pages and then overflow.
    GlyphAtlas atlas({.pageSizePixels = 64, .paddingPixels = 1, .maxPages = 3});
    std::vector<AtlasGlyph> placed;
    for (char32_t c : decodeUtf8("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
        placed.push_back(atlas.glyph(fonts_, fonts_.findGlyph(c), 28));
    }
    EXPECT_EQ(atlas.pageCount(), 3);
    EXPECT_TRUE(atlas.overflowed());
    EXPECT_EQ(placed.front().page, 0);
    EXPECT_EQ(placed.back().page, -1);
    EXPECT_GT(placed.back().advancePixels, 0.0f) << "an unplaced glyph still measures";
    // Glyphs sharing a page never overlap.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const AtlasGlyph& p = placed[i];
            const AtlasGlyph& q = placed[j];
            if (p.page < 0 || p.page != q.page) continue;
            // Two boxes are apart if one ends before the other begins on either axis. Touching
            // edges are allowed.
            const bool apart = p.uv.u1 <= q.uv.u0 || q.uv.u1 <= p.uv.u0 || p.uv.v1 <= q.uv.v0 || q.uv.v1 <= p.uv.v0;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    atlas.clear();
    EXPECT_EQ(atlas.pageCount(), 0);
    EXPECT_FALSE(atlas.overflowed());
    // This is the letter that found no room above; after clear() it goes on a new first page.
    EXPECT_EQ(atlas.glyph(fonts_, fonts_.findGlyph(U'z'), 28).page, 0);
}

TEST_F(GlyphAtlasTest, GlyphLargerThanAPageIsMeasuredButNotDrawn) {
    GlyphAtlas atlas({.pageSizePixels = 32});
    const AtlasGlyph huge = atlas.glyph(fonts_, fonts_.findGlyph(U'W'), 200);
    EXPECT_EQ(huge.page, -1);
    EXPECT_GT(huge.advancePixels, 100.0f);
    // Overflow reports that the pages are full. A glyph too big for even an empty page doesn't set
    // it, though both cases return page -1.
    EXPECT_FALSE(atlas.overflowed());
}

}  // namespace
}  // namespace engine
