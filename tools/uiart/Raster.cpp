/*
 * Turns signed distance shapes into pixels. Fill, stroke and shadow differ in how they derive
 * coverage from the distance; paintPixels then blends the paint over what the buffer already
 * holds, so call order is layer order and a shadow goes before its shape. Paints give straight
 * colour, the buffer is premultiplied, and toImage divides the alpha back out into 8-bit RGBA.
 */
#include "tools/uiart/Raster.h"

#include <algorithm>
#include <cmath>

namespace uiart {

Rgba hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba withAlpha(Rgba c, float alpha) {
    c.a = alpha;
    return c;
}

Paint solid(Rgba c) {
    return [c](glm::vec2) { return c; };
}

Paint vertical(Rgba top, Rgba bottom, float y0, float y1) {
    // y0 and y1 must differ, as their difference is the divisor; beyond them the end colours carry
    // on.
    return [=](glm::vec2 p) { return mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Raster::Raster(int widthPixels, int heightPixels, float designWidth)
    : width_(widthPixels),
      height_(heightPixels),
      scale_(static_cast<float>(widthPixels) / designWidth),
      pixels_(static_cast<std::size_t>(widthPixels) * static_cast<std::size_t>(heightPixels), glm::vec4(0.0f)) {}

void Raster::paintPixels(const std::function<float(glm::vec2, float)>& coverage, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // The half moves from the pixel's corner to its centre: at 2 pixels a unit, pixel 0 is
            // sampled at 0.25.
            glm::vec2 p = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) / scale_;
            float cover = coverage(p, scale_);
            if (cover <= 0.0f) continue;
            Rgba c = paint(p);
            float a = std::clamp(c.a * cover, 0.0f, 1.0f);
            glm::vec4& dst = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
            dst = glm::vec4(c.r * a, c.g * a, c.b * a, a) + dst * (1.0f - a);
        }
    }
}

void Raster::fill(const Shape& shape, const Paint& paint) {
    // Distance times scale is in pixels, so a centre on the edge gets half cover and one half a
    // pixel inside gets full cover.
    paintPixels([&](glm::vec2 p, float scale) { return std::clamp(0.5f - shape(p) * scale, 0.0f, 1.0f); }, paint);
}

void Raster::stroke(const Shape& shape, float weight, Rgba color) {
    fill([&](glm::vec2 p) { return std::abs(shape(p)) - weight * 0.5f; }, color);
}

void Raster::shadow(const Shape& shape, glm::vec2 offset, float blur, float opacity) {
    // A smoothstep across the edge, widest outside, reads like a blur of the shape.
    paintPixels(
        [&](glm::vec2 p, float) {
            // Blur must not be 0. With a blur of 10 the shadow is full from 2.5 units inside the
            // edge and gone 7.5 units outside it.
            float t = std::clamp((shape(p - offset) + blur * 0.25f) / blur, 0.0f, 1.0f);
            return 1.0f - t * t * (3.0f - 2.0f * t);
        },
        solid(Rgba{0.0f, 0.0f, 0.0f, opacity}));
}

engine::Image Raster::toImage() const {
    engine::Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const glm::vec4& p = pixels_[i];
        // Fully transparent pixels keep a white colour so that filtering at an edge fades to
        // nothing instead of to black.
        glm::vec3 rgb = p.a > 0.0f ? glm::vec3(p) / p.a : glm::vec3(1.0f);
        image.rgba[i * 4 + 0] = byte(rgb.r);
        image.rgba[i * 4 + 1] = byte(rgb.g);
        image.rgba[i * 4 + 2] = byte(rgb.b);
        image.rgba[i * 4 + 3] = byte(p.a);
    }
    return image;
}

}  // namespace uiart
