/*
 * Checks how text is broken into lines, aligned in a rectangle, shrunk to fit and turned into
 * textured quads. A test passes UTF-8 text, a rectangle and a definition through layout(), which
 * adds the fixture's fonts and atlas; the result holds lines with character offsets and positions,
 * and a quad for each drawn glyph. Expected widths mostly come from the layout itself, through
 * widthOf(), so they follow the metrics of the loaded fonts instead of being fixed numbers. Within
 * a test the atlas is shared, so glyphs placed by one layout are still there for the next.
 */
#include "engine/font/TextLayout.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/font/Utf8.h"
#include "tests/engine/font/FontTestFonts.h"

namespace engine {
namespace {

// Large enough that no test text reaches it, so it works as "no limit" for a rectangle's side.
constexpr float hugePixels = 100000.0f;

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override { test::loadDefaultFonts(fonts_); }

    TextLayoutResult layout(std::string_view text, TextRect rect, TextLayoutDef def) {
        return layoutText(fonts_, atlas_, text, rect, def);
    }

    // The advance width of text on one line.
    float widthOf(std::string_view text, int size = 20) {
        // Wrapping is off and the rectangle is huge, so the text stays on one line and its inner
        // spaces count in full. Cases use the result as the exact width at which a line must still
        // fit.
        return layout(text, {0, 0, hugePixels, hugePixels}, {.fontSizePixels = size, .wordWrap = false}).widthPixels;
    }

    static std::vector<std::string> lineTexts(const TextLayoutResult& result, std::string_view text) {
        // A line's begin and end count decoded characters, not bytes. "漂移" is 2 characters but 6
        // bytes, so cutting the UTF-8 string by these offsets would split characters.
        const std::u32string decoded = decodeUtf8(text);
        std::vector<std::string> lines;
        for (const TextLine& line : result.lines) {
            lines.push_back(encodeUtf8(std::u32string_view(decoded).substr(line.begin, line.end - line.begin)));
        }
        return lines;
    }

    FontLibrary fonts_;
    GlyphAtlas atlas_;
};

TEST_F(TextLayoutTest, AlignsTheBlockInTheRectangle) {
    // The origin is away from zero and the sides differ, so a layout that ignored the origin or
    // swapped the axes would fail.
    const TextRect rect{100, 50, 400, 200};
    const std::string text = "Sürüş İğne\n漂移: 110";
    const float lineHeight = fonts_.lineMetrics(24).lineHeightPixels;
    for (HorizontalAlign h : {HorizontalAlign::Left, HorizontalAlign::Centre, HorizontalAlign::Right}) {
        for (VerticalAlign v : {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom}) {
            SCOPED_TRACE(testing::Message() << "horizontal " << int(h) << " vertical " << int(v));
            const auto result = layout(text, rect, {.fontSizePixels = 24, .horizontal = h, .vertical = v});
            ASSERT_EQ(result.lines.size(), 2u);
            EXPECT_TRUE(result.fits);
            EXPECT_FLOAT_EQ(result.heightPixels, 2 * lineHeight);
            const float freeHeight = rect.height - result.heightPixels;
            // Spare height goes below, half above, or all above. If the block were 60 high in this
            // 200-high rectangle, the top would be at 50, 120 or 190.
            const float expectedTop = rect.y + (v == VerticalAlign::Top ? 0 : v == VerticalAlign::Middle ? freeHeight / 2 : freeHeight);
            EXPECT_FLOAT_EQ(result.lines[0].topPixels, expectedTop);
            EXPECT_FLOAT_EQ(result.lines[1].topPixels, expectedTop + lineHeight);
            for (const TextLine& line : result.lines) {
                const float freeWidth = rect.width - line.widthPixels;
                // Free width is taken per line, so under centre or right alignment the shorter
                // line starts further right than the longer one.
                const float expectedX = rect.x + (h == HorizontalAlign::Left ? 0 : h == HorizontalAlign::Centre ? freeWidth / 2 : freeWidth);
                // Half a pixel of tolerance allows the line's start to be rounded to a whole
                // pixel.
                EXPECT_NEAR(line.xPixels, expectedX, 0.5f);
            }
            // Every glyph lands inside the rectangle, and near its own line's box.
            ASSERT_EQ(result.quads.size(), 15u);  // every character but the two spaces
            for (const GlyphQuad& quad : result.quads) {
                // The margin of one pixel leaves room for ink that reaches slightly past a glyph's
                // advance box.
                EXPECT_GE(quad.screen.x, rect.x - 1);
                EXPECT_LE(quad.screen.x + quad.screen.width, rect.x + rect.width + 1);
                EXPECT_GE(quad.screen.y, expectedTop - 1);
                EXPECT_LE(quad.screen.y + quad.screen.height, expectedTop + result.heightPixels + 1);
            }
        }
    }
}

TEST_F(TextLayoutTest, ZeroSizeRectangleAnchorsTextAtAPoint) {
    // With no size the free space is negative, so centring moves the text left and up by half its
    // own extent. Wrapping is off because a line of zero width would otherwise force the words
    // apart.
    const auto result = layout("Drift 漂移", {300, 200, 0, 0},
                               {.fontSizePixels = 24, .horizontal = HorizontalAlign::Centre,
                                .vertical = VerticalAlign::Middle, .wordWrap = false});
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_NEAR(result.lines[0].xPixels, 300 - result.widthPixels / 2, 0.5f);
    EXPECT_FLOAT_EQ(result.lines[0].topPixels, 200 - result.heightPixels / 2);
    EXPECT_EQ(result.quads.size(), 7u);
}

TEST_F(TextLayoutTest, WrapsOnSpacesAndBetweenIdeographs) {
    struct Case {
        const char* name;
        std::string text;
        float widthPixels;
        bool wordWrap;
        std::vector<std::string> lines;
        bool fits;
    };
    // A break drops the spaces around it, while spaces after a newline remain as an indent. Eight
    // letters at the width of three split into 3, 3 and 2; the pieces are narrow enough, yet fits
    // is false because a word had to be cut.
    const Case cases[] = {
        {"exact width keeps two words", "xxx xxx xxx", widthOf("xxx xxx"), true, {"xxx xxx", "xxx"}, true},
        {"one pixel less breaks", "xxx xxx xxx", widthOf("xxx xxx") - 1, true, {"xxx", "xxx", "xxx"}, true},
        {"spaces at a break vanish", "xxx     xxx", widthOf("xxx") + 1, true, {"xxx", "xxx"}, true},
        {"hard breaks keep empty lines", "a\n\nb", hugePixels, true, {"a", "", "b"}, true},
        {"trailing newline adds a line", "a\n", hugePixels, true, {"a", ""}, true},
        {"indent after a hard break stays", "a\n  b", hugePixels, true, {"a", "  b"}, true},
        {"a word wider than the line is split", "xxxxxxxx", widthOf("xxx"), true, {"xxx", "xxx", "xx"}, false},
        {"no wrap overflows", "xxx xxx xxx", widthOf("xxx"), false, {"xxx xxx xxx"}, false},
        {"ideographs break anywhere", "漂移漂移", widthOf("漂移"), true, {"漂移", "漂移"}, true},
        {"mixed scripts", "Drift 漂移", widthOf("Drift 漂"), true, {"Drift 漂", "移"}, true},
        {"empty text has no lines", "", 100, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = layout(c.text, {0, 0, c.widthPixels, hugePixels}, {.fontSizePixels = 20, .wordWrap = c.wordWrap});
        EXPECT_EQ(lineTexts(result, c.text), c.lines);
        EXPECT_EQ(result.fits, c.fits);
        // The loop is bounded by both lists, so a wrong number of lines is reported above without
        // reading past the end here.
        for (std::size_t i = 0; i < result.lines.size() && i < c.lines.size(); ++i) {
            // The measured width must equal that of the visible text alone, so spaces dropped at a
            // break may not be counted.
            EXPECT_FLOAT_EQ(result.lines[i].widthPixels, widthOf(c.lines[i])) << "line " << i;
        }
    }
}

TEST_F(TextLayoutTest, KerningPullsPairsTogetherWithinAFace) {
    const GlyphId a = fonts_.findGlyph(U'A');
    const GlyphId v = fonts_.findGlyph(U'V');
    const float kern = fonts_.kerning(a, v, 32);
    // If the pair had no kerning in this font, the comparisons below would pass even with kerning
    // ignored, so the test stops here.
    ASSERT_LT(kern, 0.0f);
    EXPECT_EQ(atlas_.kerning(fonts_, a, v, 32), kern);
    EXPECT_EQ(atlas_.kerning(fonts_, a, v, 32), kern) << "the cached value";
    // A different size needs its own entry; a cache keyed by the pair alone would return the value
    // for size 32.
    EXPECT_EQ(atlas_.kerning(fonts_, a, v, 12), fonts_.kerning(a, v, 12)) << "cached per size";
    EXPECT_FLOAT_EQ(widthOf("AV", 32), atlas_.advance(fonts_, a, 32) + atlas_.advance(fonts_, v, 32) + kern);
    EXPECT_EQ(fonts_.kerning(a, fonts_.findGlyph(U'漂'), 32), 0.0f) << "no kerning across faces";

    // The second glyph is drawn where the measured pen puts it.
    const auto pair = layout("AV", {0, 0, 500, 100}, {.fontSizePixels = 32});
    // A glyph's ink doesn't begin exactly at the pen. Laying out "V" alone gives that offset, and
    // subtracting it leaves just the distance the pen moved: the advance of "A" plus the kerning.
    const auto alone = layout("V", {0, 0, 500, 100}, {.fontSizePixels = 32});
    ASSERT_EQ(pair.quads.size(), 2u);
    ASSERT_EQ(alone.quads.size(), 1u);
    EXPECT_FLOAT_EQ(pair.quads[1].screen.x - alone.quads[0].screen.x, atlas_.advance(fonts_, a, 32) + kern);
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    const float lineHeight = fonts_.lineMetrics(20).lineHeightPixels;
    const auto result = layout("a\nb\nc", {0, 0, 500, 500}, {.fontSizePixels = 20, .lineSpacing = 1.5f});
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_FLOAT_EQ(result.lines[1].topPixels - result.lines[0].topPixels, 1.5f * lineHeight);
    // One pixel of tolerance allows for baselines rounded to whole pixels, while the line tops
    // above are compared without rounding.
    EXPECT_NEAR(result.lines[2].baselinePixels - result.lines[1].baselinePixels, 1.5f * lineHeight, 1.0f);
    // The last line takes the scaled height too, so three lines occupy 4.5 line heights, not 4.
    EXPECT_FLOAT_EQ(result.heightPixels, 3 * 1.5f * lineHeight);
}

TEST_F(TextLayoutTest, BestFitShrinksExactlyEnough) {
    struct Case {
        const char* name;
        std::string text;
        TextRect rect;
        int minSize, maxSize;
    };
    // The cases are limited by width, by height, or by wrapping in a small box, and their bounds
    // are wide enough for the answer to fall strictly between them.
    const Case cases[] = {
        {"one line, width bound", "Drifting: 110", {0, 0, 200, 200}, 8, 80},
        {"one line, height bound", "漂移: 110", {0, 0, 1000, 30}, 8, 80},
        {"wrapped paragraph", "Park in the finish bay without crashing, running a red light or leaving the road.",
         {0, 0, 300, 100}, 6, 60},
        {"turkish words", "Sürüş güçlü İstanbul ığdır", {0, 0, 150, 90}, 6, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutDef def{.bestFit = true, .minFontSizePixels = c.minSize, .maxFontSizePixels = c.maxSize};
        const auto best = layout(c.text, c.rect, def);
        ASSERT_TRUE(best.fits);
        // A result at either bound would show only that the search stopped there, not that it
        // found the right size.
        ASSERT_GT(best.fontSizePixels, c.minSize);
        ASSERT_LT(best.fontSizePixels, c.maxSize);
        EXPECT_LE(best.widthPixels, c.rect.width);
        EXPECT_LE(best.heightPixels, c.rect.height);
        // The same definition with best fit off lays the text out at one given size. The chosen
        // size must fit and the next one must not.
        TextLayoutDef fixed = def;
        fixed.bestFit = false;
        fixed.fontSizePixels = best.fontSizePixels;
        EXPECT_TRUE(layout(c.text, c.rect, fixed).fits);
        fixed.fontSizePixels = best.fontSizePixels + 1;
        EXPECT_FALSE(layout(c.text, c.rect, fixed).fits) << "one pixel larger would still fit";
    }
}

TEST_F(TextLayoutTest, BestFitStopsAtItsBounds) {
    const TextLayoutDef def{.bestFit = true, .minFontSizePixels = 12, .maxFontSizePixels = 30};
    const auto roomy = layout("ok", {0, 0, 500, 500}, def);
    EXPECT_EQ(roomy.fontSizePixels, 30);
    EXPECT_TRUE(roomy.fits);
    // Even the smallest size is too big for this box. The search settles on the minimum and
    // reports that it doesn't fit, instead of going below 12.
    const auto cramped = layout("far too much text for this box", {0, 0, 20, 10}, def);
    EXPECT_EQ(cramped.fontSizePixels, 12);
    EXPECT_FALSE(cramped.fits);
    EXPECT_FALSE(cramped.quads.empty()) << "text that cannot fit is still drawn";
}

TEST_F(TextLayoutTest, MeasuringAgreesWithLayoutAndDrawsNothing) {
    const std::string text = "Sürüş güçlü İstanbul 漂移漂移漂移";
    const TextRect rect{5, 5, 180, 120};
    const TextLayoutDef def{.horizontal = HorizontalAlign::Right, .bestFit = true, .minFontSizePixels = 8, .maxFontSizePixels = 50};
    // Measuring has to come before layout(), which puts glyphs in the atlas and would make the
    // page count below meaningless.
    const auto measured = measureText(fonts_, atlas_, text, rect, def);
    EXPECT_TRUE(measured.quads.empty());
    EXPECT_EQ(atlas_.pageCount(), 0) << "measuring must not rasterise";
    const auto laidOut = layout(text, rect, def);
    EXPECT_FALSE(laidOut.quads.empty());
    EXPECT_EQ(measured.fontSizePixels, laidOut.fontSizePixels);
    // The floats are compared exactly: a caller can size a box from the measurement and get the
    // same lines when it draws.
    EXPECT_EQ(measured.widthPixels, laidOut.widthPixels);
    EXPECT_EQ(measured.heightPixels, laidOut.heightPixels);
    EXPECT_EQ(measured.fits, laidOut.fits);
    ASSERT_EQ(measured.lines.size(), laidOut.lines.size());
    for (std::size_t i = 0; i < measured.lines.size(); ++i) {
        EXPECT_EQ(measured.lines[i].begin, laidOut.lines[i].begin);
        EXPECT_EQ(measured.lines[i].end, laidOut.lines[i].end);
        EXPECT_EQ(measured.lines[i].xPixels, laidOut.lines[i].xPixels);
    }
}

TEST_F(TextLayoutTest, DamagedUtf8ShowsReplacementGlyphs) {
    // The literal is split because a hex escape takes as many hex digits as follow, and "abc"
    // would be read as part of \xFE. The two invalid bytes, three letters and one cut-off lead
    // byte make six characters.
    const auto result = layout("\xFF\xFE" "abc\xE6", {0, 0, 500, 100}, {.fontSizePixels = 20});
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(result.lines[0].end - result.lines[0].begin, 6u);
    EXPECT_EQ(result.quads.size(), 6u);
}

TEST_F(TextLayoutTest, RandomBytesNeverBreakLayout) {
    // A fixed seed repeats the same 300 inputs on each run, so a failure can be reproduced.
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 63, so empty text is possible, and the sides below run from 0 to
        // 199, so an empty rectangle is too.
        std::string bytes(random() % 64, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        const TextRect rect{0, 0, static_cast<float>(random() % 200), static_cast<float>(random() % 200)};
        const auto result = layout(bytes, rect, {.fontSizePixels = 8 + static_cast<int>(random() % 30), .bestFit = round % 3 == 0});
        // This is only an upper limit, since blanks, line breaks and glyphs that found no room in
        // the atlas give no quad.
        EXPECT_LE(result.quads.size(), decodeUtf8(bytes).size());
        for (const GlyphQuad& quad : result.quads) {
            // The atlas returns page -1 for a glyph without pixels; such a glyph must not reach
            // the quads, where its page would be used as an index.
            EXPECT_GE(quad.page, 0);
            EXPECT_LT(quad.page, atlas_.pageCount());
        }
    }
}

TEST(TextLayoutWithoutFonts, LaysOutNothingVisible) {
    FontLibrary fonts;
    GlyphAtlas atlas;
    // With no faces, no character has a glyph to draw, but the text is still split into lines, so
    // callers get one line and no quads.
    const auto result = layoutText(fonts, atlas, "Drift 漂移", {0, 0, 100, 100}, {});
    EXPECT_TRUE(result.quads.empty());
    EXPECT_EQ(result.lines.size(), 1u);
}

}  // namespace
}  // namespace engine
