/*
 * Checks the chain of ever smaller copies made from a picture: their sizes, their byte counts and
 * how colour and alpha are averaged. The picture itself is not in the chain, so a 1 x 1 picture
 * gives an empty one, as does a picture whose bytes do not fit its size.
 */
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

#include <utility>

using namespace engine;

namespace {

Image filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

}  // namespace

TEST(MipChain, EachCopyHalvesTheOneBeforeDownToOnePixel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    // Odd sizes round down and a side stops at 1: 5 x 3 gives 5 / 2 = 2 and 3 / 2 = 1, then 1 x 1.
    const Case cases[] = {
        {128, 64, {{64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Image> chain = buildMipChain(filled(c.width, c.height, 10, 20, 30, 255));
        std::vector<std::pair<int, int>> sizes;
        for (const Image& level : chain) {
            sizes.emplace_back(level.width, level.height);
            EXPECT_EQ(level.rgba.size(), std::size_t(level.width) * std::size_t(level.height) * 4u);
        }
        EXPECT_EQ(sizes, c.sizes) << c.width << "x" << c.height;
        // The 1 x 1 case has no last level, and back() on an empty vector is undefined.
        if (!chain.empty()) {
            const std::uint8_t* last = chain.back().rgba.data();
            // Averaging equal pixels must give the same value at every level, so any rounding
            // drift would add up and show here.
            EXPECT_EQ(std::vector<std::uint8_t>(last, last + 4), (std::vector<std::uint8_t>{10, 20, 30, 255}));
        }
    }
    EXPECT_TRUE(buildMipChain(Image{}).empty());
    EXPECT_TRUE(buildMipChain(Image{4, 4, std::vector<std::uint8_t>(10)}).empty()) << "a damaged picture has none";
}

TEST(MipChain, SeeThroughPixelsLendNoColourToTheirNeighbours) {
    // One opaque red pixel among three clear black ones: a quarter as opaque, and still red.
    Image picture{2, 2, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    const std::vector<Image> chain = buildMipChain(picture);
    ASSERT_EQ(chain.size(), 1u);
    // Alpha is 255 / 4 = 63.75, rounded to 64. Colour is weighted by alpha, so red stays 255; a
    // plain average would darken it to 64 and leave dark fringes around cut-out shapes.
    EXPECT_EQ(chain[0].rgba, (std::vector<std::uint8_t>{255, 0, 0, 64}));
    // Nothing opaque at all: the colours average, under zero alpha.
    const std::vector<Image> clear = buildMipChain(filled(2, 2, 200, 100, 0, 0));
    // All the weights are zero here, so a weighted average would divide by zero.
    EXPECT_EQ(clear[0].rgba, (std::vector<std::uint8_t>{200, 100, 0, 0}));
}
