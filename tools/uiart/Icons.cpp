// Menu and garage icons, 128 x 128. Single-colour icons are white, so the scene tints them;
// the coin, the stars and the badge keep their own colours.
#include <cmath>

#include "tools/uiart/Pictures.h"
#include "tools/uiart/Style.h"

namespace uiart {

using namespace style;

namespace {

// The middle of the 128-unit canvas, about which most round parts and rotations are placed.
const glm::vec2 kC{64.0f, 64.0f};
constexpr float kW = kStroke;

void drawCoin(Raster& r) {
    Shape body = circle(kC, 54.0f);
    shadowed(r, body, kSunDark);
    // The face sits 4 units above the body's centre: its bottom is at y 112 and the body's at 118,
    // so a dark edge 6 units thick shows below.
    r.fill(circle({64.0f, 60.0f}, 52.0f), vertical(hex(0xFFE17A), kSun, 10.0f, 112.0f));
    r.stroke(circle({64.0f, 60.0f}, 40.0f), 5.0f, withAlpha(kSunDark, 0.8f));
    r.fill(polygon(starPoints({64.0f, 62.0f}, 27.0f, 12.0f, 5)), hex(0xFFF2C2));
}

// The full and the empty star differ only in colour, so one can replace the other without a shift.
// The face lies 2 units inside s and the outline 3 outside it, which leaves a border of 5.
void star(Raster& r, Rgba top, Rgba bottom, Rgba outline) {
    Shape s = grow(polygon(starPoints({64.0f, 68.0f}, 56.0f, 26.0f, 5)), -3.0f);
    Shape rounded = grow(s, 3.0f);
    shadowed(r, rounded, outline);
    r.fill(grow(s, -2.0f), vertical(top, bottom, 12.0f, 118.0f));
}
void drawStar(Raster& r) { star(r, hex(0xFFE17A), kSun, kSunDark); }
void drawStarEmpty(Raster& r) { star(r, hex(0x5A6B84), hex(0x3E4D63), hex(0x26344A)); }

// A burst with "3x" on it.
void drawBadge3x(Raster& r) {
    // The burst's notches reach in to about 50 units and the disc stops at 44, so a coral band
    // remains all round.
    Shape burst = grow(polygon(starPoints(kC, 60.0f, 50.0f, 14)), -1.0f);
    shadowed(r, burst, kCoral);
    r.fill(circle(kC, 44.0f), vertical(hex(0xFF7A5C), hex(0xE8412F), 20.0f, 108.0f));
    // "3": two open bowls.
    Shape three = unite({arc({46.0f, 52.0f}, 12.0f, 9.0f, -160.0f, 90.0f), arc({46.0f, 76.0f}, 12.0f, 9.0f, -90.0f, 160.0f)});
    // The cross ends at y 88, as does the lower bowl of the 3, 76 + 12, so both stand on one
    // baseline.
    Shape x = unite(segment({68.0f, 56.0f}, {92.0f, 88.0f}, 10.0f), segment({92.0f, 56.0f}, {68.0f, 88.0f}, 10.0f));
    glyph(r, unite(three, x));
}

void drawLock(Raster& r) {
    // The lambda is a half plane, negative above y 56, so the intersection keeps only the upper
    // part of the ring. The legs carry on from its sides at x 64 - 24 = 40 and 64 + 24 = 88 down
    // into the body.
    Shape shackle = intersect(ring({64.0f, 50.0f}, 24.0f, kW), [](glm::vec2 p) { return p.y - 56.0f; });
    Shape legs = unite(segment({40.0f, 50.0f}, {40.0f, 64.0f}, kW), segment({88.0f, 50.0f}, {88.0f, 64.0f}, kW));
    Shape body = roundBox({64.0f, 84.0f}, {38.0f, 30.0f}, 10.0f);
    Shape hole = unite(circle({64.0f, 80.0f}, 8.0f), segment({64.0f, 82.0f}, {64.0f, 96.0f}, 7.0f));
    // The icon is one colour, so detail has to be a real hole. The keyhole is cut from the body
    // before the parts are joined.
    glyph(r, unite({shackle, legs, subtract(body, hole)}));
}

void drawPause(Raster& r) {
    // The bars span x 35 to 57 and 71 to 93, even about the centre at 64.
    glyph(r, unite(roundBox({46.0f, 64.0f}, {11.0f, 40.0f}, 6.0f), roundBox({82.0f, 64.0f}, {11.0f, 40.0f}, 6.0f)));
}

// The tip reaches further from the centre than the flat side, which keeps the triangle's weight
// near the middle: its corners average x 61.
void drawPlay(Raster& r) { glyph(r, grow(polygon({{42.0f, 28.0f}, {100.0f, 64.0f}, {42.0f, 100.0f}}), 6.0f)); }

void drawRestart(Raster& r) {
    // With y pointing down, angles turn clockwise: -60 is the upper right, 90 the bottom and 235
    // the upper left. The sweep of 295 degrees leaves a gap of 65 at the top.
    Shape loop = arc(kC, 36.0f, kW, -60.0f, 235.0f);
    // The arrowhead at the loop's upper-right end, pointing back along the turn into the gap.
    Shape head = grow(polygon({{66.0f, 24.0f}, {96.0f, 18.0f}, {80.0f, 50.0f}}), 2.0f);
    glyph(r, unite(loop, head));
}

void drawHome(Raster& r) {
    Shape roof = unite(segment({18.0f, 62.0f}, {64.0f, 20.0f}, kW), segment({64.0f, 20.0f}, {110.0f, 62.0f}, kW));
    // The door reaches y 110, past the foot of the walls at 108, so the doorway is open at the
    // bottom instead of closed by a thin strip.
    Shape walls = subtract(roundBox({64.0f, 80.0f}, {32.0f, 28.0f}, 6.0f), roundBox({64.0f, 94.0f}, {9.0f, 16.0f}, 4.0f));
    // The chimney's foot at y 44 meets the roof line, which passes x 90 at about the same height.
    glyph(r, unite({roof, walls, roundBox({90.0f, 32.0f}, {6.0f, 12.0f}, 2.0f)}));
}

void drawNext(Raster& r) {
    // The second chevron is a copy of this one moved 34 units right, so both change together.
    Shape a = unite(segment({30.0f, 30.0f}, {62.0f, 64.0f}, kW + 2.0f), segment({62.0f, 64.0f}, {30.0f, 98.0f}, kW + 2.0f));
    glyph(r, unite(a, translate(a, {34.0f, 0.0f})));
}

void drawSettings(Raster& r) {
    std::vector<Shape> teeth;
    // Each tooth is the top one turned in steps of 45 degrees. It reaches down to y 32 while the
    // disc added below starts at 28, so the teeth stay attached.
    for (int i = 0; i < 8; ++i) teeth.push_back(rotate(roundBox({64.0f, 20.0f}, {10.0f, 12.0f}, 3.0f), kC, 45.0f * i));
    teeth.push_back(circle(kC, 36.0f));
    glyph(r, subtract(unite(teeth), circle(kC, 15.0f)));
}

void drawCart(Raster& r) {
    // The sloping part ends at (40, 76), by the basket's lower left corner, so the handle and
    // basket read as one piece.
    Shape handle = unite(segment({12.0f, 26.0f}, {28.0f, 26.0f}, kW - 2.0f), segment({28.0f, 26.0f}, {40.0f, 76.0f}, kW - 2.0f));
    Shape basket = grow(polygon({{34.0f, 38.0f}, {112.0f, 38.0f}, {100.0f, 76.0f}, {42.0f, 76.0f}}), 3.0f);
    Shape base = segment({40.0f, 88.0f}, {98.0f, 88.0f}, kW - 3.0f);
    glyph(r, unite({handle, basket, base, circle({48.0f, 106.0f}, 9.0f), circle({92.0f, 106.0f}, 9.0f)}));
}

Shape carShape() {
    Shape body = roundBox({64.0f, 76.0f}, {56.0f, 16.0f}, glm::vec4(10.0f, 12.0f, 8.0f, 8.0f));
    Shape cabin = grow(polygon({{34.0f, 64.0f}, {46.0f, 40.0f}, {84.0f, 40.0f}, {100.0f, 64.0f}}), 4.0f);
    Shape windows = unite(polygon({{44.0f, 62.0f}, {52.0f, 46.0f}, {62.0f, 46.0f}, {62.0f, 62.0f}}),
                          polygon({{70.0f, 62.0f}, {70.0f, 46.0f}, {80.0f, 46.0f}, {90.0f, 62.0f}}));
    Shape wells = unite(circle({36.0f, 92.0f}, 17.0f), circle({94.0f, 92.0f}, 17.0f));
    Shape wheels = unite(circle({36.0f, 92.0f}, 12.0f), circle({94.0f, 92.0f}, 12.0f));
    // The order matters. Windows and wells are cut first and the wheels added last; added earlier,
    // they would vanish with the wells. Radii of 17 and 12 leave a gap of 5 around each wheel.
    return unite(subtract(subtract(unite(body, cabin), windows), wells), wheels);
}
void drawCar(Raster& r) { glyph(r, carShape()); }

// A paint drop over a splash.
void drawPaint(Raster& r) {
    // The triangle's base sits where it is as wide as the circle: at y 58 the circle is about 28.8
    // wide on each side and the grown triangle 29, so the sides run on without a step.
    Shape drop = unite(circle({64.0f, 72.0f}, 32.0f), grow(polygon({{64.0f, 10.0f}, {92.0f, 58.0f}, {36.0f, 58.0f}}), 1.0f));
    // From 110 to 170 degrees is the lower left. The band ends at radius 23.5, well inside the
    // drop's 32.
    Shape shine = arc({64.0f, 72.0f}, 20.0f, 7.0f, 110.0f, 170.0f);
    glyph(r, subtract(drop, shine));
}

Shape rimShape() {
    Shape tyre = ring(kC, 47.0f, 12.0f);
    // This ring ends at radius 37.5 and the tyre begins at 41, so a thin gap separates them.
    Shape rim = ring(kC, 34.0f, 7.0f);
    std::vector<Shape> parts{tyre, rim, circle(kC, 11.0f)};
    for (int i = 0; i < 5; ++i) parts.push_back(rotate(segment({64.0f, 58.0f}, {64.0f, 32.0f}, 9.0f), kC, 72.0f * i));
    // The centre hole is cut after joining, because the rounded inner ends of the spokes reach
    // into it.
    return subtract(unite(parts), circle(kC, 4.0f));
}
void drawRim(Raster& r) { glyph(r, rimShape()); }

void drawEngine(Raster& r) {
    Shape block = roundBox({62.0f, 72.0f}, {36.0f, 26.0f}, 6.0f);
    Shape top = roundBox({62.0f, 38.0f}, {22.0f, 6.0f}, 3.0f);
    // A short neck that overlaps both the top and the block, tying them into one outline. The pipe
    // and the first bolt do the same for the parts at the sides.
    Shape stem = roundBox({62.0f, 46.0f}, {6.0f, 6.0f}, 1.0f);
    Shape side = roundBox({108.0f, 72.0f}, {6.0f, 16.0f}, 3.0f);
    Shape pipe = roundBox({102.0f, 72.0f}, {6.0f, 6.0f}, 1.0f);
    Shape back = roundBox({18.0f, 72.0f}, {6.0f, 12.0f}, 3.0f);
    Shape bolt = segment({22.0f, 72.0f}, {28.0f, 72.0f}, 8.0f);
    Shape bolt2 = roundBox({62.0f, 100.0f}, {20.0f, 4.0f}, 2.0f);
    Shape spark = grow(polygon({{66.0f, 56.0f}, {52.0f, 76.0f}, {62.0f, 76.0f}, {56.0f, 92.0f}, {74.0f, 68.0f}, {64.0f, 68.0f}}), 0.5f);
    // The spark is cut from the finished union, so it stays open whichever part lies under it.
    glyph(r, subtract(unite({block, top, stem, side, pipe, back, bolt, bolt2}), spark));
}

void drawBrakeDisc(Raster& r) {
    Shape disc = circle({60.0f, 66.0f}, 46.0f);
    std::vector<Shape> holes{circle({60.0f, 66.0f}, 14.0f)};
    // The holes lie 30 units from the disc's centre. The extra 22.5 degrees, half a step, places
    // none of them straight up.
    for (int i = 0; i < 8; ++i) holes.push_back(rotate(circle({60.0f, 36.0f}, 4.0f), {60.0f, 66.0f}, 45.0f * i + 22.5f));
    // The cut is wider and longer than the caliper: grown by 3 it covers radii 29 to 55 against 33
    // to 47. The caliper is added after the cut, so a clear gap sets it off from the disc.
    Shape caliperCut = arc({60.0f, 66.0f}, 42.0f, 20.0f, -75.0f, -5.0f);
    Shape caliper = arc({60.0f, 66.0f}, 40.0f, 14.0f, -70.0f, -10.0f);
    glyph(r, unite(subtract(subtract(disc, unite(holes)), grow(caliperCut, 3.0f)), caliper));
}

// A bend taken cleanly: a curved arrow.
void drawHandling(Raster& r) {
    // Both arcs pass through (70, 64), heading straight up or down there, so the bend has no kink.
    // The first ends at (40, 94), where the tail starts, and the second at (100, 34), the middle
    // of the arrowhead's base.
    Shape path = unite(arc({40.0f, 64.0f}, 30.0f, kW, 0.0f, 90.0f), arc({100.0f, 64.0f}, 30.0f, kW, 180.0f, 270.0f));
    Shape tail = segment({40.0f, 94.0f}, {22.0f, 94.0f}, kW);
    Shape headBase = grow(polygon({{100.0f, 12.0f}, {122.0f, 34.0f}, {100.0f, 56.0f}}), 1.0f);
    glyph(r, unite({path, tail, headBase}));
}

void drawCamera(Raster& r) {
    Shape body = roundBox({64.0f, 72.0f}, {52.0f, 36.0f}, 12.0f);
    Shape bump = roundBox({64.0f, 36.0f}, {22.0f, 10.0f}, 5.0f);
    Shape lens = ring({64.0f, 72.0f}, 21.0f, 8.0f);
    // A radius of 26 clears just more than the lens ring, which ends at 25, so a fine line parts
    // it from the body.
    Shape cut = circle({64.0f, 72.0f}, 26.0f);
    glyph(r, unite({subtract(unite(body, bump), cut), lens, circle({64.0f, 72.0f}, 9.0f)}));
}

void drawGift(Raster& r) {
    Shape box = roundBox({64.0f, 84.0f}, {40.0f, 30.0f}, 6.0f);
    Shape lid = roundBox({64.0f, 50.0f}, {48.0f, 10.0f}, 5.0f);
    Shape ribbon = roundBox({64.0f, 80.0f}, {7.0f, 40.0f}, 1.0f);
    Shape bows = unite(ring({48.0f, 32.0f}, 10.0f, 7.0f), ring({80.0f, 32.0f}, 10.0f, 7.0f));
    // The ribbon is a gap cut through box and lid. The half plane keeps the bows above y 40, the
    // top of the lid, so they do not fill that gap.
    glyph(r, unite(subtract(unite(box, lid), ribbon), intersect(bows, [](glm::vec2 p) { return p.y - 40.0f; })));
}

void drawInfo(Raster& r) {
    Shape dot = circle({64.0f, 38.0f}, 8.0f);
    Shape stem = roundBox({64.0f, 78.0f}, {7.0f, 24.0f}, 3.0f);
    // The dot ends at y 46 and the stem starts at 54, so the two stay apart.
    glyph(r, unite({ring(kC, 50.0f, kW), dot, stem}));
}

// The finish flag of a career level.
void drawFlag(Raster& r) {
    Shape pole = segment({30.0f, 18.0f}, {30.0f, 112.0f}, kW);
    // The lower edge repeats the upper one 46 units down (20 and 66, 14 and 60, 24 and 70), so the
    // cloth waves without changing height.
    Shape cloth = grow(polygon({{36.0f, 20.0f}, {70.0f, 14.0f}, {104.0f, 24.0f}, {104.0f, 70.0f}, {70.0f, 60.0f}, {36.0f, 66.0f}}), 2.0f);
    // A checker of four squares cut out of the cloth.
    Shape checks = unite({roundBox({53.0f, 30.0f}, {9.0f, 9.0f}, 0.0f), roundBox({87.0f, 30.0f}, {9.0f, 9.0f}, 0.0f),
                          roundBox({70.0f, 50.0f}, {8.0f, 9.0f}, 0.0f)});
    // The squares are cut from the cloth alone, before the pole joins it.
    glyph(r, unite(pole, subtract(cloth, checks)));
}

// A map pin: the markers of a checkpoint run.
void drawPin(Raster& r) {
    Shape head = circle({64.0f, 50.0f}, 34.0f);
    // At y 66 the head is 30 units wide on each side, and so is the point, 28 grown by 2; their
    // sides meet without a step.
    Shape point = grow(polygon({{36.0f, 66.0f}, {92.0f, 66.0f}, {64.0f, 112.0f}}), 2.0f);
    glyph(r, subtract(unite(head, point), circle({64.0f, 50.0f}, 13.0f)));
}

// A car from above sliding sideways, with the marks its rear tyres leave.
void drawDrift(Raster& r) {
    const glm::vec2 c{78.0f, 50.0f};
    Shape wheels = unite({roundBox({58.0f, 34.0f}, {5.0f, 8.0f}, 3.0f), roundBox({98.0f, 34.0f}, {5.0f, 8.0f}, 3.0f),
                          roundBox({58.0f, 68.0f}, {5.0f, 8.0f}, 3.0f), roundBox({98.0f, 68.0f}, {5.0f, 8.0f}, 3.0f)});
    Shape body = roundBox(c, {18.0f, 34.0f}, 11.0f);
    Shape glass = unite(grow(polygon({{66.0f, 36.0f}, {90.0f, 36.0f}, {86.0f, 46.0f}, {70.0f, 46.0f}}), 1.5f),
                        roundBox({78.0f, 70.0f}, {9.0f, 3.0f}, 2.0f));
    // The car is built upright and turned as a whole about its own centre, so its parts need no
    // slanted coordinates. The wheels join after the glass is cut.
    Shape car = rotate(unite(subtract(body, glass), wheels), c, 38.0f);
    // Both arcs share a centre off the canvas, so the marks stay parallel, 22 units apart. They
    // are placed directly and do not turn with the car.
    Shape marks = unite(arc({-6.0f, 40.0f}, 62.0f, 6.0f, 30.0f, 62.0f), arc({-6.0f, 40.0f}, 84.0f, 6.0f, 26.0f, 52.0f));
    glyph(r, unite(car, marks));
}

// A chevron pointing back.
void drawBack(Raster& r) {
    // Both strokes meet at (40, 64) and rise and fall by 42 units, so the chevron is even about
    // the middle.
    glyph(r, unite(segment({80.0f, 22.0f}, {40.0f, 64.0f}, kW + 5.0f), segment({40.0f, 64.0f}, {80.0f, 106.0f}, kW + 5.0f)));
}

}  // namespace

// The drawing functions are local to this file and leave it only through this list, so a new icon
// needs a row here. Each has 128 pixels for 128 design units, so one unit is one pixel.
std::vector<Picture> iconPictures() {
    return {
        {"coin", 128, 128, 128, drawCoin},
        {"star", 128, 128, 128, drawStar},
        {"star_empty", 128, 128, 128, drawStarEmpty},
        {"badge_3x", 128, 128, 128, drawBadge3x},
        {"lock", 128, 128, 128, drawLock},
        {"pause", 128, 128, 128, drawPause},
        {"play", 128, 128, 128, drawPlay},
        {"restart", 128, 128, 128, drawRestart},
        {"home", 128, 128, 128, drawHome},
        {"next", 128, 128, 128, drawNext},
        {"settings", 128, 128, 128, drawSettings},
        {"cart", 128, 128, 128, drawCart},
        {"car", 128, 128, 128, drawCar},
        {"paint", 128, 128, 128, drawPaint},
        {"rim", 128, 128, 128, drawRim},
        {"engine", 128, 128, 128, drawEngine},
        {"brake_disc", 128, 128, 128, drawBrakeDisc},
        {"handling", 128, 128, 128, drawHandling},
        {"camera", 128, 128, 128, drawCamera},
        {"gift", 128, 128, 128, drawGift},
        {"info", 128, 128, 128, drawInfo},
        {"flag", 128, 128, 128, drawFlag},
        {"pin", 128, 128, 128, drawPin},
        {"drift", 128, 128, 128, drawDrift},
        {"back", 128, 128, 128, drawBack},
    };
}

}  // namespace uiart
