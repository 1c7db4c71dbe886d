// Icons of the options, gifts, store and info panels, 128 x 128, white for the scene to tint
// (the notification badge keeps its own colours); and the keyboard focus ring.
#include "tools/uiart/Pictures.h"
#include "tools/uiart/Style.h"

namespace uiart {

using namespace style;

namespace {

const glm::vec2 kGlyphCentre{64.0f, 64.0f};
constexpr float kGlyphStroke = kStroke;

// A chevron pointing on: the mirror of the back chevron.
void drawForward(Raster& r) {
    glyph(r, unite(segment({48.0f, 22.0f}, {88.0f, 64.0f}, kGlyphStroke + 5.0f), segment({88.0f, 64.0f}, {48.0f, 106.0f}, kGlyphStroke + 5.0f)));
}

void drawPlus(Raster& r) {
    glyph(r, unite(segment({64.0f, 26.0f}, {64.0f, 102.0f}, kGlyphStroke + 5.0f), segment({26.0f, 64.0f}, {102.0f, 64.0f}, kGlyphStroke + 5.0f)));
}

void drawMinus(Raster& r) { glyph(r, segment({26.0f, 64.0f}, {102.0f, 64.0f}, kGlyphStroke + 5.0f)); }

// The cross that closes an advert card.
void drawClose(Raster& r) {
    glyph(r, unite(segment({34.0f, 34.0f}, {94.0f, 94.0f}, kW + 5.0f), segment({94.0f, 34.0f}, {34.0f, 94.0f}, kW + 5.0f)));
}

void drawCheck(Raster& r) {
    glyph(r, unite(segment({24.0f, 66.0f}, {52.0f, 94.0f}, kGlyphStroke + 5.0f), segment({52.0f, 94.0f}, {106.0f, 36.0f}, kGlyphStroke + 5.0f)));
}

// A loudspeaker with two sound waves.
void drawSpeaker(Raster& r) {
    Shape box = roundBox({28.0f, 64.0f}, {12.0f, 16.0f}, 3.0f);
    Shape cone = grow(polygon({{30.0f, 50.0f}, {62.0f, 24.0f}, {62.0f, 104.0f}, {30.0f, 78.0f}}), 3.0f);
    Shape waves = unite(arc({64.0f, 64.0f}, 20.0f, 9.0f, -50.0f, 50.0f), arc({64.0f, 64.0f}, 40.0f, 9.0f, -50.0f, 50.0f));
    glyph(r, unite({box, cone, waves}));
}

// A globe: its outline, the equator and a meridian lens.
void drawGlobe(Raster& r) {
    Shape outline = ring(kGlyphCentre, 46.0f, 9.0f);
    Shape equator = segment({22.0f, 64.0f}, {106.0f, 64.0f}, 8.0f);
    Shape lens = intersect(ring({40.0f, 64.0f}, 46.0f, 8.0f), circle(kGlyphCentre, 46.0f));
    Shape lens2 = intersect(ring({88.0f, 64.0f}, 46.0f, 8.0f), circle(kGlyphCentre, 46.0f));
    Shape tropics = intersect(unite(segment({20.0f, 40.0f}, {108.0f, 40.0f}, 7.0f), segment({20.0f, 88.0f}, {108.0f, 88.0f}, 7.0f)),
                              circle(kGlyphCentre, 44.0f));
    glyph(r, unite({outline, equator, lens, lens2, tropics}));
}

// A gamepad: the steering choice.
void drawGamepad(Raster& r) {
    Shape body = unite({roundBox({64.0f, 64.0f}, {40.0f, 24.0f}, 20.0f), circle({34.0f, 80.0f}, 20.0f), circle({94.0f, 80.0f}, 20.0f)});
    Shape cross = unite(roundBox({36.0f, 66.0f}, {11.0f, 4.0f}, 1.5f), roundBox({36.0f, 66.0f}, {4.0f, 11.0f}, 1.5f));
    Shape buttons = unite(circle({90.0f, 58.0f}, 5.5f), circle({100.0f, 72.0f}, 5.5f));
    glyph(r, subtract(body, unite(cross, buttons)));
}

// A thumb raised: liking a page.
void drawThumb(Raster& r) {
    Shape cuff = roundBox({24.0f, 82.0f}, {11.0f, 26.0f}, 4.0f);
    Shape hand = roundBox({76.0f, 84.0f}, {32.0f, 26.0f}, 12.0f);
    Shape thumb = unite(segment({58.0f, 64.0f}, {66.0f, 30.0f}, 20.0f), segment({66.0f, 30.0f}, {76.0f, 58.0f}, 14.0f));
    // The folded fingers, as three grooves across the hand.
    Shape grooves = unite({segment({84.0f, 74.0f}, {110.0f, 74.0f}, 3.0f), segment({84.0f, 88.0f}, {110.0f, 88.0f}, 3.0f),
                           segment({84.0f, 100.0f}, {108.0f, 100.0f}, 3.0f)});
    glyph(r, unite(cuff, subtract(unite(hand, thumb), grooves)));
}

// A video: a play mark cut out of a rounded screen.
void drawVideo(Raster& r) {
    Shape screen = roundBox(kGlyphCentre, {52.0f, 38.0f}, 18.0f);
    Shape mark = grow(polygon({{52.0f, 44.0f}, {84.0f, 64.0f}, {52.0f, 84.0f}}), 3.0f);
    glyph(r, subtract(screen, mark));
}

// A shield with a tick: the privacy policy.
void drawShield(Raster& r) {
    Shape shield = grow(polygon({{64.0f, 16.0f}, {104.0f, 30.0f}, {100.0f, 74.0f}, {64.0f, 112.0f}, {28.0f, 74.0f}, {24.0f, 30.0f}}), 3.0f);
    Shape tick = unite(segment({46.0f, 64.0f}, {60.0f, 78.0f}, 10.0f), segment({60.0f, 78.0f}, {84.0f, 50.0f}, 10.0f));
    glyph(r, subtract(shield, tick));
}

// A screen struck through: no adverts.
void drawNoAds(Raster& r) {
    Shape screen = subtract(roundBox({64.0f, 60.0f}, {42.0f, 30.0f}, 10.0f), roundBox({64.0f, 60.0f}, {32.0f, 20.0f}, 4.0f));
    Shape stand = roundBox({64.0f, 100.0f}, {18.0f, 5.0f}, 2.0f);
    Shape slash = segment({22.0f, 108.0f}, {106.0f, 18.0f}, 10.0f);
    Shape gap = segment({22.0f, 108.0f}, {106.0f, 18.0f}, 24.0f);
    glyph(r, unite(subtract(unite(screen, stand), gap), slash));
}

// The red dot that says a reward is waiting.
void drawBadge(Raster& r) {
    shadowed(r, circle(kGlyphCentre, 50.0f), hex(0xB3261E));
    r.fill(circle({64.0f, 62.0f}, 46.0f), vertical(hex(0xFF7A5C), kCoral, 18.0f, 108.0f));
    glyph(r, unite(roundBox({64.0f, 50.0f}, {8.0f, 22.0f}, 4.0f), circle({64.0f, 90.0f}, 8.0f)));
}

// The keyboard focus ring: a bright band with a soft outer glow, drawn 9-sliced around a
// button (40-pixel border, like the buttons).
void drawFocusRing(Raster& r) {
    Shape band = subtract(roundBox(kGlyphCentre, {58.0f, 58.0f}, kCornerRadius + 6.0f), roundBox(kGlyphCentre, {45.0f, 45.0f}, kCornerRadius - 4.0f));
    r.shadow(band, {0.0f, 0.0f}, 6.0f, 0.6f);
    r.fill(band, kWhite);
}

}  // namespace

std::vector<Picture> menuPictures() {
    return {
        {"forward", 128, 128, 128, drawForward},
        {"plus", 128, 128, 128, drawPlus},
        {"minus", 128, 128, 128, drawMinus},
        {"close", 128, 128, 128, drawClose},
        {"check", 128, 128, 128, drawCheck},
        {"speaker", 128, 128, 128, drawSpeaker},
        {"globe", 128, 128, 128, drawGlobe},
        {"gamepad", 128, 128, 128, drawGamepad},
        {"thumb", 128, 128, 128, drawThumb},
        {"video", 128, 128, 128, drawVideo},
        {"shield", 128, 128, 128, drawShield},
        {"no_ads", 128, 128, 128, drawNoAds},
        {"badge", 128, 128, 128, drawBadge},
        {"focus_ring", 128, 128, 128, drawFocusRing},
    };
}

}  // namespace uiart
