// The driving controls: pedals, wheel, gear letters, handbrake, signals, steering arrows and the
// road prompts. Pedal plates are white (the scene tints them) with dark rubber ribs that stay
// dark under any tint.
#include "tools/uiart/Pictures.h"
#include "tools/uiart/Style.h"

namespace uiart {

using namespace style;

namespace {

// The middle of a 128-unit square, shared by the wheel, the handbrake lamp and the road signs.
const glm::vec2 kRimCentre{64.0f, 64.0f};
const Rgba kRubber = withAlpha(kInk, 0.9f);

// Paints from back to front: shadow, lip, face, highlight. The lip is the face moved down 6 units,
// so only its lower edge stays visible and reads as thickness. Callers must leave room below for
// it and for the shadow: the gas plate ends at y 238 and its lip at 244, out of 256.
void plate(Raster& r, glm::vec2 centre, glm::vec2 half) {
    Shape body = roundBox(centre, half, kCornerRadius);
    Shape lip = translate(body, {0.0f, 6.0f});
    r.shadow(lip, kShadowOffset, kShadowBlur, kShadowOpacity);
    r.fill(lip, hex(0x8D99AA));
    r.fill(body, vertical(kWhite, hex(0xC9D2DE), centre.y - half.y, centre.y + half.y));
    r.stroke(grow(body, -2.5f), 2.0f, withAlpha(kWhite, 0.6f));
}

// 128 x 256: a tall plate with six ribs.
void drawGasPedal(Raster& r) {
    plate(r, {64.0f, 124.0f}, {52.0f, 114.0f});
    for (int i = 0; i < 6; ++i) {
        // Rib centres run from 44 to 204, whose middle is 124, the centre of the plate.
        float y = 44.0f + 32.0f * static_cast<float>(i);
        r.fill(roundBox({64.0f, y}, {32.0f, 8.0f}, 8.0f), kRubber);
    }
}

// 256 x 128: a wide plate with three long ribs.
void drawBrakePedal(Raster& r) {
    plate(r, {128.0f, 60.0f}, {116.0f, 50.0f});
    for (int i = 0; i < 3; ++i) {
        // Centres fall at 34, 60 and 86, even about the plate's centre at 60.
        float y = 34.0f + 26.0f * static_cast<float>(i);
        r.fill(roundBox({128.0f, y}, {88.0f, 7.0f}, 7.0f), kRubber);
    }
}

// 256 x 256 (128 design units): dark rim, three spokes and a marker at the top, so a turned
// wheel shows how far it is turned.
void drawWheel(Raster& r) {
    // The radius is that of the band's middle line, so the rim covers radii 44.5 to 59.5. The two
    // thin strokes below, at 59 and 45, follow its edges.
    Shape rim = ring(kRimCentre, 52.0f, 15.0f);
    // The spokes end about 50 units from the centre, inside the rim's band, so their ends never
    // show.
    Shape spokes = unite({segment({64.0f, 64.0f}, {14.0f, 70.0f}, 14.0f), segment({64.0f, 64.0f}, {114.0f, 70.0f}, 14.0f),
                          segment({64.0f, 64.0f}, {64.0f, 114.0f}, 16.0f)});
    Shape hub = circle({64.0f, 66.0f}, 22.0f);
    // One united shape gets one shadow and one gradient; separate fills would show seams where the
    // parts overlap.
    Shape all = unite({rim, spokes, hub});
    r.shadow(all, kShadowOffset, kShadowBlur, 0.45f);
    r.fill(all, vertical(hex(0x3A4A63), hex(0x161F2D), 10.0f, 118.0f));
    r.stroke(circle(kRimCentre, 59.0f), 2.0f, withAlpha(kInkLight, 1.0f));
    r.stroke(circle(kRimCentre, 45.0f), 2.0f, withAlpha(hex(0x0E141E), 0.8f));
    r.fill(circle({64.0f, 66.0f}, 15.0f), vertical(hex(0x4A5B76), hex(0x26344A), 50.0f, 82.0f));
    r.stroke(circle({64.0f, 66.0f}, 15.0f), 3.0f, kSky);
    // Spans y 4 to 20, the full thickness of the rim at the top. It is painted last so that
    // nothing covers it.
    r.fill(roundBox({64.0f, 12.0f}, {7.0f, 8.0f}, 3.0f), kSun);
}

// Turns a filled shape into a line along its edge. A shape gives a distance that is negative
// inside, so the absolute value less half the weight is negative only near the edge: with weight
// 8, within 4 units on either side. The shape is captured by value, so the result outlives this
// call.
Shape outline(Shape s, float weight) {
    return [=](glm::vec2 p) { return std::abs(s(p)) - weight * 0.5f; };
}

void drawGearD(Raster& r) {
    // The two zero radii keep one side straight for the letter's upright; the other two corners
    // round the bowl.
    Shape bowl = roundBox({62.0f, 64.0f}, {24.0f, 36.0f}, glm::vec4(0.0f, 30.0f, 30.0f, 0.0f));
    glyph(r, outline(bowl, kStroke + 3.0f));
}

void drawGearR(Raster& r) {
    Shape stem = segment({42.0f, 28.0f}, {42.0f, 100.0f}, kStroke + 3.0f);
    // The bowl's straight side lies at x 58 - 16 = 42, right on the stem, so the two lines merge.
    Shape bowl = outline(roundBox({58.0f, 46.0f}, {16.0f, 18.0f}, glm::vec4(0.0f, 18.0f, 18.0f, 0.0f)), kStroke + 3.0f);
    Shape leg = segment({60.0f, 66.0f}, {86.0f, 100.0f}, kStroke + 3.0f);
    glyph(r, unite({stem, bowl, leg}));
}

// "(P)": the parking brake lamp.
void drawHandbrake(Raster& r) {
    Shape lamp = ring(kRimCentre, 32.0f, 9.0f);
    // Angles are in degrees from the right, so the second arc starts below zero to pass through 0.
    // The arcs begin at radius 44 and the lamp ends at 36.5, which leaves a clear gap.
    Shape sides = unite(arc(kRimCentre, 48.0f, 8.0f, 135.0f, 225.0f), arc(kRimCentre, 48.0f, 8.0f, -45.0f, 45.0f));
    Shape stem = segment({56.0f, 48.0f}, {56.0f, 82.0f}, 9.0f);
    Shape bowl = outline(roundBox({62.0f, 57.0f}, {7.0f, 9.0f}, glm::vec4(0.0f, 9.0f, 9.0f, 0.0f)), 8.0f);
    glyph(r, unite({lamp, sides, stem, bowl}));
}

// Growing the polygon by 4 also rounds its outer corners. The right signal mirrors this shape
// about x 64, so the tip at 16 lands on 112 and a change here alters both icons.
Shape leftArrow() {
    return grow(polygon({{16.0f, 64.0f}, {58.0f, 24.0f}, {58.0f, 46.0f}, {108.0f, 46.0f}, {108.0f, 82.0f}, {58.0f, 82.0f},
                         {58.0f, 104.0f}}),
                4.0f);
}
void drawSignalLeft(Raster& r) { glyph(r, leftArrow()); }
void drawSignalRight(Raster& r) { glyph(r, mirrorX(leftArrow(), 64.0f)); }

// A solid triangle with its tip to the left, softened by growing it 6 units. The right arrow is
// its mirror.
Shape leftChevron() { return grow(polygon({{26.0f, 64.0f}, {92.0f, 20.0f}, {92.0f, 108.0f}}), 6.0f); }
void drawArrowLeft(Raster& r) { glyph(r, leftChevron()); }
void drawArrowRight(Raster& r) { glyph(r, mirrorX(leftChevron(), 64.0f)); }

// 256 x 256 (128 design units): a blue road sign with a white arrow.
void sign(Raster& r, const Shape& arrow) {
    Shape body = roundBox(kRimCentre, {54.0f, 54.0f}, kCornerRadius);
    shadowed(r, body, kWhite, 0.45f);
    // The blue face is the white body drawn in by 6 units, which leaves a white border of that
    // width.
    r.fill(grow(body, -6.0f), vertical(hex(0x4A9DFF), hex(0x1F6FD6), 16.0f, 112.0f));
    r.fill(arrow, kWhite);
}

void drawPromptStraight(Raster& r) {
    // The shaft runs 2 units past the head's base at y 58, so no gap opens between them.
    Shape shaft = segment({64.0f, 98.0f}, {64.0f, 56.0f}, 18.0f);
    Shape head = grow(polygon({{64.0f, 24.0f}, {92.0f, 58.0f}, {36.0f, 58.0f}}), 3.0f);
    sign(r, unite(shaft, head));
}

// A right turn; the game mirrors it for a left one.
void drawPromptTurn(Raster& r) {
    Shape shaft = segment({46.0f, 100.0f}, {46.0f, 72.0f}, 16.0f);
    // The arc starts at 180 degrees, (72 - 26, 72) = (46, 72), where the shaft ends, and stops at
    // 270, (72, 46), the middle of the head's back edge. Moving one part means moving the others.
    Shape bend = arc({72.0f, 72.0f}, 26.0f, 16.0f, 180.0f, 270.0f);
    Shape head = grow(polygon({{72.0f, 24.0f}, {104.0f, 46.0f}, {72.0f, 68.0f}}), 3.0f);
    sign(r, unite({shaft, bend, head}));
}

}  // namespace

// After the name come the width and height in pixels and the width in design units. The wheel has
// 256 pixels for 128 units, so it draws at twice the scale; the brake pedal has 256 for 256, so
// its coordinates run to 256.
std::vector<Picture> controlPictures() {
    return {
        {"gas_pedal", 128, 256, 128, drawGasPedal},
        {"brake_pedal", 256, 128, 256, drawBrakePedal},
        {"steering_wheel", 256, 256, 128, drawWheel},
        {"gear_d", 128, 128, 128, drawGearD},
        {"gear_r", 128, 128, 128, drawGearR},
        {"handbrake", 128, 128, 128, drawHandbrake},
        {"signal_left", 128, 128, 128, drawSignalLeft},
        {"signal_right", 128, 128, 128, drawSignalRight},
        {"arrow_left", 128, 128, 128, drawArrowLeft},
        {"arrow_right", 128, 128, 128, drawArrowRight},
        {"prompt_straight", 256, 256, 128, drawPromptStraight},
        {"prompt_turn", 256, 256, 128, drawPromptTurn},
    };
}

}  // namespace uiart
