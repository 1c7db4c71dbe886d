// Buttons and panels: white faces tinted in the scene by the image colour, drawn so that a
// 9-slice with a 40-pixel border (0.3125 of 128) keeps their corners and lips at any size.
#include "tools/uiart/Pictures.h"
#include "tools/uiart/Style.h"

namespace uiart {

using namespace style;

namespace {

const glm::vec2 kCentre{64.0f, 64.0f};
constexpr float kLip = 7.0f;  // the depth of a button's raised edge

// The raised face of a button. Pressed, the face sinks onto its lip and darkens a little.
void button(Raster& r, const Shape& faceAt0, bool pressed) {
    Shape lip = translate(faceAt0, {0.0f, kLip});
    r.shadow(lip, kShadowOffset, kShadowBlur, kShadowOpacity);
    r.fill(lip, hex(0x9CA8B8));
    float drop = pressed ? kLip - 2.0f : 0.0f;
    Shape face = translate(faceAt0, {0.0f, drop});
    Rgba top = pressed ? hex(0xDDE3EB) : kWhite;
    Rgba bottom = pressed ? hex(0xC4CDD8) : kCloud;
    r.fill(face, vertical(top, bottom, 12.0f + drop, 108.0f + drop));
    r.stroke(grow(face, -2.5f), 2.0f, withAlpha(kWhite, pressed ? 0.25f : 0.6f));
}

Shape squareFace() { return roundBox({64.0f, 60.0f}, {52.0f, 48.0f}, kCornerRadius); }
Shape roundFace() { return circle({64.0f, 60.0f}, 50.0f); }

void drawButton(Raster& r) { button(r, squareFace(), false); }
void drawButtonPressed(Raster& r) { button(r, squareFace(), true); }
void drawRoundButton(Raster& r) { button(r, roundFace(), false); }
void drawRoundButtonPressed(Raster& r) { button(r, roundFace(), true); }

// Dark glass for panels over the 3D view, with a light rim.
void drawPanel(Raster& r) {
    Shape body = roundBox(kCentre, {56.0f, 56.0f}, kCornerRadius);
    r.shadow(body, kShadowOffset, kShadowBlur, kShadowOpacity);
    r.fill(body, vertical(withAlpha(hex(0x26364F), 0.94f), withAlpha(kInk, 0.94f), 8.0f, 120.0f));
    r.stroke(grow(body, -2.0f), 3.0f, withAlpha(kInkLight, 1.0f));
}

// A white card (tinted in the scene) for list cells and light panels.
void drawCard(Raster& r) {
    Shape body = roundBox(kCentre, {56.0f, 56.0f}, kCornerRadius);
    r.shadow(body, kShadowOffset, kShadowBlur, kShadowOpacity);
    r.fill(body, vertical(kWhite, hex(0xEBEFF5), 8.0f, 120.0f));
}

// A selection frame: the outline alone.
void drawFrame(Raster& r) { r.stroke(roundBox(kCentre, {54.0f, 54.0f}, kCornerRadius), 6.0f, kWhite); }

// A fully rounded bar for counters, 128 x 64; slice 30 pixels each side.
void drawPill(Raster& r) {
    Shape body = roundBox({64.0f, 30.0f}, {58.0f, 24.0f}, 24.0f);
    r.shadow(body, kShadowOffset, kShadowBlur, kShadowOpacity);
    r.fill(body, withAlpha(kInk, 0.88f));
    r.stroke(grow(body, -1.5f), 3.0f, kInkLight);
}

// A plain white rounded bar, 64 x 32, for fills and tracks tinted in the scene; slice 16
// pixels at each end.
void drawBar(Raster& r) { r.fill(roundBox({32.0f, 16.0f}, {31.0f, 15.0f}, 15.0f), kWhite); }

// A soft dark veil behind pop-ups, stretched over the whole screen.
void drawShade(Raster& r) { r.fill([](glm::vec2) { return -1.0f; }, withAlpha(hex(0x0B1220), 0.6f)); }

}  // namespace

std::vector<Picture> widgetPictures() {
    return {
        {"button", 128, 128, 128, drawButton},
        {"button_pressed", 128, 128, 128, drawButtonPressed},
        {"round_button", 128, 128, 128, drawRoundButton},
        {"round_button_pressed", 128, 128, 128, drawRoundButtonPressed},
        {"panel", 128, 128, 128, drawPanel},
        {"card", 128, 128, 128, drawCard},
        {"frame", 128, 128, 128, drawFrame},
        {"pill", 128, 64, 128, drawPill},
        {"bar", 64, 32, 64, drawBar},
        {"shade", 8, 8, 8, drawShade},
    };
}

}  // namespace uiart
