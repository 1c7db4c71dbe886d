#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/io/Image.h"

namespace engine::render_detail {

// Largest texture side accepted; GLES 3.0 promises 2048, every GPU we target gives 4096 or more.
inline constexpr int kMaxTextureSidePx = 4096;

// A picture can be uploaded when it has a size within bounds and exactly that many pixels.
inline bool uploadable(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    if (image.width > kMaxTextureSidePx || image.height > kMaxTextureSidePx) return false;
    return image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4u;
}

// The region lies inside a picture of that size and holds at least one pixel.
inline bool inside(int pictureWidth, int pictureHeight, int x, int y, int width, int height) {
    return width > 0 && height > 0 && x >= 0 && y >= 0 && x <= pictureWidth - width && y <= pictureHeight - height;
}

}  // namespace engine::render_detail
