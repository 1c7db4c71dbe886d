/*
 * Makes a picture's chain of smaller copies on the CPU, each level computed from the one before it
 * rather than from the full picture.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

Image halve(const Image& above) {
    Image below;
    below.width = std::max(1, above.width / 2);
    below.height = std::max(1, above.height / 2);
    below.rgba.resize(std::size_t(below.width) * std::size_t(below.height) * 4u);
    // Held to the last row and column for sides of one pixel, where 2 * x + 1 would fall outside.
    // On longer odd sides the last one is dropped: a width of 3 becomes 1, read from columns 0 and
    // 1.
    const auto at = [&above](int x, int y) {
        x = std::min(x, above.width - 1);
        y = std::min(y, above.height - 1);
        return &above.rgba[(std::size_t(y) * std::size_t(above.width) + std::size_t(x)) * 4u];
    };
    for (int y = 0; y < below.height; ++y) {
        for (int x = 0; x < below.width; ++x) {
            const std::uint8_t* corners[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                                              at(2 * x + 1, 2 * y + 1)};
            // One opaque pixel of red 200 among three clear black ones gives (200 * 255 + 127) /
            // 255 = 200, where the plain average would be 50; the alpha becomes (255 + 2) / 4 =
            // 64.
            unsigned alpha = 0, colour[3] = {0, 0, 0}, plain[3] = {0, 0, 0};
            for (const std::uint8_t* p : corners) {
                alpha += p[3];
                for (int c = 0; c < 3; ++c) {
                    colour[c] += unsigned(p[c]) * p[3];
                    plain[c] += p[c];
                }
            }
            std::uint8_t* out = &below.rgba[(std::size_t(y) * std::size_t(below.width) + std::size_t(x)) * 4u];
            for (int c = 0; c < 3; ++c) {
                // Wholly see-through pixels keep the plain average, which nothing shows anyway.
                out[c] = std::uint8_t(alpha > 0 ? (colour[c] + alpha / 2) / alpha : (plain[c] + 2) / 4);
            }
            out[3] = std::uint8_t((alpha + 2) / 4);
        }
    }
    return below;
}

}  // namespace

std::vector<Image> buildMipChain(const Image& picture) {
    std::vector<Image> chain;
    // A byte count that does not fit the size gives no levels, as does a 1 x 1 picture. An 8 x 2
    // picture gives 4 x 1, 2 x 1 and 1 x 1.
    if (picture.empty() || picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4u) return chain;
    for (const Image* above = &picture; above->width > 1 || above->height > 1; above = &chain.back()) {
        Image below = halve(*above);  // before the push, which may move what `above` points at
        chain.push_back(std::move(below));
    }
    return chain;
}

}  // namespace engine
