#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// One face of a font file (a .ttc collection holds several).
struct FontSource {
    std::string path;
    int faceIndex = 0;
};

// The chain the game ships with: a Latin font that has every Turkish letter first, then a
// CJK font for the Chinese text, which lacks some of those letters.
std::vector<FontSource> defaultFontSources();

// A glyph of one face of the chain. face is the place in the chain (0 first), -1 for none.
struct GlyphId {
    int face = -1;
    std::uint32_t glyph = 0;
    bool operator==(const GlyphId&) const = default;
};

// Coverage of one rasterised glyph, rows top to bottom, one byte a pixel.
struct GlyphBitmap {
    int widthPixels = 0;
    int heightPixels = 0;
    int leftPixels = 0;  // from the pen to the bitmap's left edge
    int topPixels = 0;   // from the baseline up to the bitmap's top edge
    float advancePixels = 0;
    std::vector<std::uint8_t> coverage;
};

struct LineMetrics {
    float ascenderPixels = 0;   // above the baseline
    float descenderPixels = 0;  // below the baseline, positive
    float lineHeightPixels = 0; // baseline to baseline
};

// A fallback chain of font faces over FreeType. Characters come from the first face that
// has them. Each library owns its own FreeType instance; faces live as long as the library.
class FontLibrary {
public:
    static constexpr int minPixelSize = 1;
    static constexpr int maxPixelSize = 512;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Appends a face to the chain; a missing or unreadable file is an error and changes nothing.
    Result<> addFace(const FontSource& source);
    // Appends each loadable source in order; returns one message per skipped source.
    std::vector<std::string> addFaces(const std::vector<FontSource>& sources);

    int faceCount() const;
    const FontSource& faceSource(int face) const;
    bool faceHasCharacter(int face, char32_t character) const;

    // The first face that has the character; otherwise U+FFFD from the first face that has
    // it; otherwise the missing-glyph box of the first face. {-1, 0} on an empty chain.
    GlyphId findGlyph(char32_t character) const;

    // Sizes are clamped to [minPixelSize, maxPixelSize]. Empty for an invalid id or a glyph
    // FreeType cannot load.
    std::optional<GlyphBitmap> renderGlyph(GlyphId id, int pixelSize);
    std::optional<float> glyphAdvance(GlyphId id, int pixelSize);
    // The adjustment between two neighbouring glyphs (negative pulls them together), from
    // the face's kerning table; zero across faces or for a face without one.
    float kerning(GlyphId left, GlyphId right, int pixelSize);
    // Taken from the first face so mixed-script lines share one baseline grid.
    LineMetrics lineMetrics(int pixelSize);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
