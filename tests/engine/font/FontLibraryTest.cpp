#include "engine/font/FontLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/font/Utf8.h"
#include "tests/engine/font/FontTestFonts.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

bool hasInk(const GlyphBitmap& bitmap) {
    return bitmap.widthPixels > 0 && bitmap.heightPixels > 0 &&
           std::any_of(bitmap.coverage.begin(), bitmap.coverage.end(), [](std::uint8_t v) { return v > 128; });
}

TEST(FontLibrary, EveryTurkishLetterComesFromTheLatinFace) {
    FontLibrary fonts;
    test::loadDefaultFonts(fonts);
    for (char32_t letter : decodeUtf8("ığİşçöüĞŞÇÖÜ")) {
        SCOPED_TRACE(encodeUtf8(std::u32string(1, letter)));
        const GlyphId id = fonts.findGlyph(letter);
        EXPECT_EQ(id.face, 0);
        EXPECT_NE(id.glyph, 0u);
        auto bitmap = fonts.renderGlyph(id, 24);
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_TRUE(hasInk(*bitmap));
        EXPECT_GT(bitmap->advancePixels, 0.0f);
    }
}

TEST(FontLibrary, ChineseCharactersComeFromTheFallbackFace) {
    FontLibrary fonts;
    test::loadDefaultFonts(fonts);
    for (char32_t character : {U'漂', U'移'}) {
        EXPECT_FALSE(fonts.faceHasCharacter(0, character));
        const GlyphId id = fonts.findGlyph(character);
        EXPECT_EQ(id.face, 1);
        EXPECT_NE(id.glyph, 0u);
        auto bitmap = fonts.renderGlyph(id, 24);
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_TRUE(hasInk(*bitmap));
    }
}

TEST(FontLibrary, ChainOrderDecidesWhichFaceServesALetter) {
    // The CJK face lacks the dotless i, so even when it comes first the Latin face serves it,
    // while a letter both faces have goes to the first.
    FontLibrary fonts;
    auto sources = defaultFontSources();
    std::reverse(sources.begin(), sources.end());
    ASSERT_TRUE(fonts.addFaces(sources).empty());
    EXPECT_EQ(fonts.findGlyph(U'ı').face, 1);
    EXPECT_EQ(fonts.findGlyph(U'A').face, 0);
}

TEST(FontLibrary, UnknownCharactersFallBackToTheReplacementGlyph) {
    FontLibrary fonts;
    test::loadDefaultFonts(fonts);
    const GlyphId replacement = fonts.findGlyph(replacementCharacter);
    ASSERT_GE(replacement.face, 0);
    ASSERT_NE(replacement.glyph, 0u);
    EXPECT_EQ(fonts.findGlyph(U'\U0010FFFD'), replacement);  // private use: in neither face
    auto bitmap = fonts.renderGlyph(replacement, 20);
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_TRUE(hasInk(*bitmap));
}

TEST(FontLibrary, BadSourcesAreSkippedWithAMessageAndTheRestLoad) {
    const testsupport::TestFolder folder;
    const auto notAFont = folder / "notafont.ttf";
    std::ofstream(notAFont) << "this is not a font";

    FontLibrary fonts;
    const auto errors = fonts.addFaces({
        {"/no/such/font.ttf", 0},
        {notAFont.string(), 0},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 7},  // a single-face file
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", -1},
        defaultFontSources()[0],
    });

    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("/no/such/font.ttf"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("notafont.ttf"), std::string::npos) << errors[1];
    EXPECT_EQ(fonts.faceCount(), 1);
    EXPECT_EQ(fonts.faceSource(0).path, defaultFontSources()[0].path);
}

// A fallback face is read when a character first needs it. One whose file is gone by then (a
// font package removed while the game runs) serves nothing, and the chain goes on without it.
TEST(FontLibrary, AFallbackFaceGoneBeforeItsFirstUseServesNothing) {
    const testsupport::TestFolder folder;
    const auto latin = folder / "latin.ttf";
    std::filesystem::copy_file(defaultFontSources()[0].path, latin);

    FontLibrary fonts;
    // The CJK face lacks the dotless i, which only the copied Latin face has.
    ASSERT_TRUE(fonts.addFaces({defaultFontSources()[1], {latin.string(), 0}}).empty());
    ASSERT_EQ(fonts.faceCount(), 2);
    std::filesystem::remove(latin);

    EXPECT_FALSE(fonts.faceHasCharacter(1, U'ı'));
    const GlyphId id = fonts.findGlyph(U'ı');
    EXPECT_NE(id.face, 1);
    EXPECT_EQ(id, fonts.findGlyph(replacementCharacter));
    EXPECT_FALSE(fonts.renderGlyph({1, 1}, 20).has_value());
    EXPECT_FALSE(fonts.glyphAdvance({1, 1}, 20).has_value());
    EXPECT_EQ(fonts.kerning({1, 1}, {1, 2}, 20), 0.0f);
    // The face that was read at once still serves its own letters.
    EXPECT_EQ(fonts.findGlyph(U'漂').face, 0);
}

TEST(FontLibrary, EmptyChainAndInvalidIdsFailSoftly) {
    FontLibrary fonts;
    EXPECT_EQ(fonts.findGlyph(U'a'), GlyphId{});
    EXPECT_FALSE(fonts.renderGlyph({}, 20).has_value());
    EXPECT_FALSE(fonts.glyphAdvance({5, 1}, 20).has_value());
    EXPECT_GT(fonts.lineMetrics(20).lineHeightPixels, 0.0f);
    test::loadDefaultFonts(fonts);
    EXPECT_FALSE(fonts.renderGlyph({0, 0xFFFFFF}, 20).has_value());
    EXPECT_FALSE(fonts.faceHasCharacter(9, U'a'));
}

TEST(FontLibrary, LineMetricsGrowWithSize) {
    FontLibrary fonts;
    test::loadDefaultFonts(fonts);
    const LineMetrics small = fonts.lineMetrics(12);
    const LineMetrics large = fonts.lineMetrics(48);
    EXPECT_GT(large.lineHeightPixels, 3.5f * small.lineHeightPixels);
    EXPECT_GE(large.lineHeightPixels, large.ascenderPixels + large.descenderPixels - 1.0f);
    EXPECT_GT(large.descenderPixels, 0.0f);
    // Sizes beyond the supported range are clamped, not passed to FreeType.
    EXPECT_EQ(fonts.lineMetrics(100000).lineHeightPixels, fonts.lineMetrics(FontLibrary::maxPixelSize).lineHeightPixels);
    EXPECT_EQ(fonts.lineMetrics(-5).lineHeightPixels, fonts.lineMetrics(FontLibrary::minPixelSize).lineHeightPixels);
}

}  // namespace
}  // namespace engine
