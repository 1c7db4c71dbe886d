#pragma once

#include <string_view>
#include <vector>

#include "engine/font/FontLibrary.h"
#include "engine/font/GlyphAtlas.h"

namespace engine {

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// Screen pixels, origin top left, y downwards.
struct TextRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

struct TextLayoutDef {
    int fontSizePixels = 32;
    float lineSpacing = 1.0f;  // multiple of the font's own baseline-to-baseline distance
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wordWrap = true;
    // Best fit ignores fontSizePixels and takes the largest size in [min, max] that fits.
    bool bestFit = false;
    int minFontSizePixels = 10;
    int maxFontSizePixels = 40;
};

struct GlyphQuad {
    TextRect screen;
    int page = 0;
    AtlasUvRect uv;
};

// One laid-out line: characters [begin, end) of the decoded text, trailing spaces excluded.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    float xPixels = 0;        // left edge of the line's advance box
    float topPixels = 0;      // top of the line box
    float baselinePixels = 0;
    float widthPixels = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    float widthPixels = 0;   // the widest line
    float heightPixels = 0;  // line count times line height
    int fontSizePixels = 0;  // the size used, best fit's choice included
    // The block lies inside the rectangle and no word had to be split across lines.
    bool fits = false;
};

// Lays out UTF-8 text (damaged bytes show as the replacement glyph) in a rectangle and
// rasterises what it needs into the atlas. '\n' breaks a line; wrapping breaks after spaces
// and between CJK characters, and splits a word only when it alone is wider than the line.
// Text that does not fit is still laid out in full, overflowing the rectangle. A zero-size
// rectangle with wrapping off anchors text at a point (world-space labels): Centre and
// Middle centre the block on it.
TextLayoutResult layoutText(FontLibrary& fonts, GlyphAtlas& atlas, std::string_view utf8, const TextRect& rect,
                            const TextLayoutDef& def);
// The same layout without rasterising: lines, size and fit, but no quads. Only advances and
// kerning enter the atlas's caches, so no page becomes dirty.
TextLayoutResult measureText(FontLibrary& fonts, GlyphAtlas& atlas, std::string_view utf8, const TextRect& rect,
                             const TextLayoutDef& def);

}  // namespace engine
