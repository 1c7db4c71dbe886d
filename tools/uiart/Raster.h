#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/io/Image.h"

namespace uiart {

// Straight (not premultiplied) colour, 0..1 channels.
struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
Rgba hex(unsigned rgb, float alpha = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba withAlpha(Rgba c, float alpha);

// Signed distance to a shape's edge in design units: negative inside.
using Shape = std::function<float(glm::vec2)>;
// The colour at a design point.
using Paint = std::function<Rgba(glm::vec2)>;

Paint solid(Rgba c);
// From `top` at design y0 to `bottom` at y1 (y grows downwards).
Paint vertical(Rgba top, Rgba bottom, float y0, float y1);

// A picture drawn in design units: the design box is `designWidth` units wide whatever the
// pixel size, so a 256-pixel picture draws the same shapes as a 128-pixel one at twice the
// detail. Pixels are sampled once, at their centres; edges are anti-aliased over one pixel from
// the signed distance, so the output depends on no random numbers and no sampling pattern.
class Raster {
public:
    Raster(int widthPixels, int heightPixels, float designWidth);

    glm::vec2 designSize() const { return glm::vec2(width_, height_) / scale_; }

    void fill(const Shape& shape, const Paint& paint);
    void fill(const Shape& shape, Rgba color) { fill(shape, solid(color)); }
    // A line of `weight` design units centred on the shape's edge.
    void stroke(const Shape& shape, float weight, Rgba color);
    // A blurred copy of the shape under what follows: `blur` design units of soft edge.
    void shadow(const Shape& shape, glm::vec2 offset, float blur, float opacity);

    engine::Image toImage() const;

private:
    void paintPixels(const std::function<float(glm::vec2, float)>& coverage, const Paint& paint);

    int width_;
    int height_;
    float scale_;                   // pixels per design unit
    std::vector<glm::vec4> pixels_;  // premultiplied
};

}  // namespace uiart
