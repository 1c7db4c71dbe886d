#pragma once

#include "tools/uiart/Raster.h"
#include "tools/uiart/Shapes.h"

// The one look every UI picture shares: a few colours, one corner radius, one stroke weight and
// one soft shadow, in the units of a 128-unit design box.
namespace uiart::style {

inline const Rgba kInk = hex(0x1B2638);       // panels, dark plates
inline const Rgba kInkLight = hex(0x33455F);  // rims of dark plates
inline const Rgba kSky = hex(0x2F8CFF);       // main actions
inline const Rgba kGrass = hex(0x2DBE60);     // go, play, gas
inline const Rgba kSun = hex(0xFFC83D);       // coins, stars
inline const Rgba kSunDark = hex(0xD98E0B);
inline const Rgba kCoral = hex(0xFF5A4E);     // brake, warnings
inline const Rgba kWhite = hex(0xFFFFFF);
inline const Rgba kCloud = hex(0xDCE3EC);     // the shaded side of white
inline const Rgba kSteel = hex(0x9AA7B8);

constexpr float kCornerRadius = 22.0f;
constexpr float kStroke = 11.0f;
constexpr float kShadowBlur = 10.0f;
constexpr float kShadowOpacity = 0.35f;
inline const glm::vec2 kShadowOffset{0.0f, 4.0f};

// A shape with the shared soft shadow under it.
inline void shadowed(Raster& r, const Shape& shape, const Paint& paint, float opacity = kShadowOpacity) {
    r.shadow(shape, kShadowOffset, kShadowBlur, opacity);
    r.fill(shape, paint);
}
inline void shadowed(Raster& r, const Shape& shape, Rgba color, float opacity = kShadowOpacity) {
    shadowed(r, shape, solid(color), opacity);
}

// White glyphs carry a lighter shadow so they read on light and dark buttons alike.
inline void glyph(Raster& r, const Shape& shape, Rgba color = kWhite) {
    r.shadow(shape, {0.0f, 3.0f}, 6.0f, 0.28f);
    r.fill(shape, color);
}

}  // namespace uiart::style
