/*
 * Turns UTF-8 text into positioned lines and glyph quads inside a rectangle. The decoded text
 * becomes one item per code point; those items are then measured at a pixel size, broken into
 * lines and aligned. With best fit, the measuring and breaking are repeated at several sizes
 * before one is chosen. The item list is shared by these passes and holds the widths of the size
 * measured last, so the chosen size must be the last one measured before positions are worked out.
 */
#include "engine/font/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/font/Utf8.h"

namespace engine {

namespace {

// Rounding slack when comparing summed advances against a rectangle.
constexpr float fitTolerancePixels = 0.01f;

// One decoded code point. The glyph id and flags come from classify and do not depend on size;
// advance and kernAfter are overwritten by measure for every size tried.
struct Item {
    GlyphId id;
    float advance = 0;
    float kernAfter = 0;  // towards the next item, counted only when both share a line
    bool space = false;
    bool newline = false;
    bool invisible = false;  // control characters: no glyph, no advance
    bool ideograph = false;
};

// Chinese and Japanese text has no spaces; a line may break between any two of these.
bool isIdeograph(char32_t c) {
    // The ranges take in kana, CJK punctuation and full-width forms as well as ideographs. Hangul
    // syllables (AC00 to D7A3) are outside them, so Korean wraps at its spaces.
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::vector<Item> classify(FontLibrary& fonts, const std::u32string& text) {
    // Item i stands for text[i] even where nothing is drawn, which is why the begin and end of a
    // TextLine index both the items and the decoded text.
    std::vector<Item> items(text.size());
    GlyphId spaceGlyph = fonts.findGlyph(U' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        Item& item = items[i];
        // Newline and tab are below 0x20, so both must be tested before the control range. A
        // carriage return does fall into that range, so "\r\n" breaks a line once.
        if (c == U'\n') {
            item.newline = true;
        } else if (c == U' ' || c == U'\t' || c == U'\u3000') {
            item.space = true;
            // A tab is as wide as one ordinary space, while U+3000 keeps the width of its own
            // glyph.
            item.id = c == U'\u3000' ? fonts.findGlyph(c) : spaceGlyph;
            item.ideograph = c == U'\u3000';
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            item.invisible = true;
        } else {
            item.id = fonts.findGlyph(c);
            item.ideograph = isIdeograph(c);
        }
    }
    return items;
}

void measure(FontLibrary& fonts, GlyphAtlas& atlas, std::vector<Item>& items, int size) {
    for (Item& item : items) {
        // Newlines and control characters never had a glyph looked up, so the atlas is not asked
        // about them.
        item.advance = (item.newline || item.invisible) ? 0.0f : atlas.advance(fonts, item.id, size);
        item.kernAfter = 0;
    }
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const Item& left = items[i];
        const Item& right = items[i + 1];
        // No kerning reaches across a newline or a control character; kernAfter stays at the 0 set
        // above, as it does for the last item.
        if (left.newline || left.invisible || right.newline || right.invisible) continue;
        items[i].kernAfter = atlas.kerning(fonts, left.id, right.id, size);
    }
}

struct Breaks {
    std::vector<TextLine> lines;
    bool splitWord = false;
};

// Greedy line breaking in one pass: pen is the width of the current line so far, and breakAt
// remembers the latest permitted break. A newline breaks even when wrap is false.
Breaks breakLines(const std::vector<Item>& items, float maxWidth, bool wrap) {
    Breaks breaks;
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t lineBegin = 0;
    std::size_t breakAt = none;  // where the next line would start if we broke now
    float pen = 0;
    auto sumAdvances = [&](std::size_t begin, std::size_t end) {
        float width = 0;
        // Kerning counts only between items inside the range, so the last item's kernAfter is left
        // out.
        for (std::size_t k = begin; k < end; ++k) width += items[k].advance + (k + 1 < end ? items[k].kernAfter : 0.0f);
        return width;
    };
    // The kerning that joins item i to the one before it on the current line.
    auto kernBefore = [&](std::size_t i) { return i > lineBegin ? items[i - 1].kernAfter : 0.0f; };
    // Closes the current line before item end. Trimming stops at lineBegin, so a line of spaces,
    // or one between two newlines, is still stored, with zero width.
    auto finish = [&](std::size_t end) {
        while (end > lineBegin && items[end - 1].space) --end;
        TextLine line;
        line.begin = lineBegin;
        line.end = end;
        line.widthPixels = sumAdvances(lineBegin, end);
        breaks.lines.push_back(line);
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.newline) {
            finish(i);
            lineBegin = i + 1;
            pen = 0;
            breakAt = none;
            continue;
        }
        if (item.space) {
            // Spaces never push a line over: they hang at its end and are trimmed.
            pen += kernBefore(i) + item.advance;
            // In a run of spaces this moves on each time, so the next line starts after the whole
            // run.
            breakAt = i + 1;
            continue;
        }
        // Set before the overflow test, so that an ideograph which does not fit can itself start
        // the next line.
        if (item.ideograph && i > lineBegin) breakAt = i;
        // This is a loop because the part moved down may still be too wide. With a limit of 10,
        // "i" and the space 1 wide and each "W" 6, "i WW" overflows at the second W (8 + 6): the
        // first pass breaks after the space, the second finds 6 + 6 still too wide and splits the
        // word. A single glyph wider than the limit ends the loop, as i equals lineBegin, and
        // overflows alone.
        while (wrap && i > lineBegin && pen + kernBefore(i) + item.advance > maxWidth + fitTolerancePixels) {
            std::size_t next = i;
            if (breakAt != none && breakAt > lineBegin && breakAt <= i) {
                next = breakAt;
            } else {
                breaks.splitWord = true;
            }
            finish(next);
            lineBegin = next;
            while (lineBegin < i && items[lineBegin].space) ++lineBegin;
            // The items already passed that moved to the new line are summed again, because their
            // kerning towards the previous line no longer counts.
            pen = sumAdvances(lineBegin, i);
            breakAt = none;
        }
        pen += kernBefore(i) + item.advance;
        if (item.ideograph) breakAt = i + 1;
    }
    // Text ending in a newline gets a final empty line here, whereas empty text gets no line at
    // all.
    if (!items.empty()) finish(items.size());
    return breaks;
}

struct Measured {
    Breaks breaks;
    float width = 0;
    float height = 0;
    bool fits = false;
};

// Tries one size and overwrites the widths in items, which layout later reads.
Measured measureAt(FontLibrary& fonts, GlyphAtlas& atlas, std::vector<Item>& items, const TextRect& rect,
                   const TextLayoutDef& def, int size) {
    measure(fonts, atlas, items, size);
    Measured result;
    result.breaks = breakLines(items, rect.width, def.wordWrap);
    for (const TextLine& line : result.breaks.lines) result.width = std::max(result.width, line.widthPixels);
    const float lineHeight = fonts.lineMetrics(size).lineHeightPixels * def.lineSpacing;
    result.height = lineHeight * static_cast<float>(result.breaks.lines.size());
    // The width test still matters beside splitWord: with wrapping off, or with one glyph wider
    // than the rectangle, a line can be too wide without any word being split.
    result.fits = !result.breaks.splitWord && result.width <= rect.width + fitTolerancePixels &&
                  result.height <= rect.height + fitTolerancePixels;
    return result;
}

TextLayoutResult layout(FontLibrary& fonts, GlyphAtlas& atlas, std::string_view utf8, const TextRect& rect,
                        const TextLayoutDef& def, bool rasterise) {
    const std::u32string text = decodeUtf8(utf8);
    std::vector<Item> items = classify(fonts, text);

    int size = std::clamp(def.fontSizePixels, FontLibrary::minPixelSize, FontLibrary::maxPixelSize);
    Measured measured;
    if (def.bestFit) {
        // The two limits may come in either order, and both are brought into the range the font
        // library accepts.
        const int low = std::clamp(std::min(def.minFontSizePixels, def.maxFontSizePixels), FontLibrary::minPixelSize,
                                   FontLibrary::maxPixelSize);
        const int high = std::clamp(std::max(def.minFontSizePixels, def.maxFontSizePixels), FontLibrary::minPixelSize,
                                    FontLibrary::maxPixelSize);
        // Searching keeps "low fits, high does not": the answer is a size that fits while one
        // pixel more would not, even where wrapping makes fit not quite monotonic.
        if (measureAt(fonts, atlas, items, rect, def, high).fits) {
            size = high;
        } else if (!measureAt(fonts, atlas, items, rect, def, low).fits) {
            // Even the smallest size is too big, so it is used anyway and the text overflows with
            // fits false.
            size = low;
        } else {
            int fitting = low, failing = high;
            // With limits 10 and 40 and 27 the largest size that fits, the probes are 25, 32, 28,
            // 26 and 27; the loop ends at fitting 27, failing 28.
            while (failing - fitting > 1) {
                const int middle = fitting + (failing - fitting) / 2;
                (measureAt(fonts, atlas, items, rect, def, middle).fits ? fitting : failing) = middle;
            }
            size = fitting;
        }
    }
    // Needed even after a search, whose last probe may have been a size that failed; the loop
    // below takes its advances and kerning from items.
    measured = measureAt(fonts, atlas, items, rect, def, size);

    TextLayoutResult result;
    result.fontSizePixels = size;
    result.widthPixels = measured.width;
    result.heightPixels = measured.height;
    result.fits = measured.fits;
    result.lines = std::move(measured.breaks.lines);

    const LineMetrics metrics = fonts.lineMetrics(size);
    // For a line height of 30, an ascender of 20 and a descender of 6, the baseline lies (30 - 26)
    // / 2 + 20 = 22 below the line's top.
    const float lineHeight = metrics.lineHeightPixels * def.lineSpacing;
    // Centre the font's own ascender-to-descender box in the line box.
    const float baselineOffset =
        (lineHeight - (metrics.ascenderPixels + metrics.descenderPixels)) / 2.0f + metrics.ascenderPixels;
    float blockTop = rect.y;
    // A block taller than the rectangle sticks out equally above and below: 140 in a height of 100
    // starts 20 above rect.y.
    if (def.vertical == VerticalAlign::Middle) blockTop = rect.y + (rect.height - measured.height) / 2.0f;
    if (def.vertical == VerticalAlign::Bottom) blockTop = rect.y + rect.height - measured.height;

    for (std::size_t k = 0; k < result.lines.size(); ++k) {
        TextLine& line = result.lines[k];
        line.topPixels = blockTop + lineHeight * static_cast<float>(k);
        // Whole-pixel origins keep hinted glyph bitmaps on the pixel grid.
        line.baselinePixels = std::round(line.topPixels + baselineOffset);
        float x = rect.x;
        if (def.horizontal == HorizontalAlign::Centre) x = rect.x + (rect.width - line.widthPixels) / 2.0f;
        if (def.horizontal == HorizontalAlign::Right) x = rect.x + rect.width - line.widthPixels;
        // Only the line's start is rounded. The pen then adds unrounded advances, so rounding
        // errors do not build up along the line.
        line.xPixels = std::round(x);
        if (!rasterise) continue;
        float pen = line.xPixels;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            // The same kerning rule as in breakLines, so the pen travels exactly the width
            // measured for the line.
            if (i > line.begin) pen += items[i - 1].kernAfter;
            if (item.space || item.invisible || item.newline) {
                pen += item.advance;
                continue;
            }
            const AtlasGlyph glyph = atlas.glyph(fonts, item.id, size);
            // A negative page yields no quad, but the pen still moves on by the advance.
            if (glyph.page >= 0) {
                GlyphQuad quad;
                // topPixels counts upwards from the baseline while screen y grows downwards, hence
                // the subtraction: baseline 50 and top 18 put the quad at y 32.
                quad.screen = {pen + static_cast<float>(glyph.leftPixels), line.baselinePixels - static_cast<float>(glyph.topPixels),
                               static_cast<float>(glyph.widthPixels), static_cast<float>(glyph.heightPixels)};
                quad.page = glyph.page;
                quad.uv = glyph.uv;
                result.quads.push_back(quad);
            }
            pen += item.advance;
        }
    }
    return result;
}

}  // namespace

TextLayoutResult layoutText(FontLibrary& fonts, GlyphAtlas& atlas, std::string_view utf8, const TextRect& rect,
                            const TextLayoutDef& def) {
    return layout(fonts, atlas, utf8, rect, def, true);
}

TextLayoutResult measureText(FontLibrary& fonts, GlyphAtlas& atlas, std::string_view utf8, const TextRect& rect,
                             const TextLayoutDef& def) {
    return layout(fonts, atlas, utf8, rect, def, false);
}

}  // namespace engine
