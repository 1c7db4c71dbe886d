/*
 * Tests the drawing tools in two layers. A shape is a function from a point to its signed distance
 * from the edge, so the Shapes tests call shapes at chosen points and compare with distances
 * worked out by hand. The Raster tests then fill or shadow such functions into tiny pictures and
 * read single bytes back, which pins down how distance becomes coverage and how colours blend.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "tools/uiart/Raster.h"
#include "tools/uiart/Shapes.h"

namespace uiart {
namespace {

struct Probe {
    const char* what;
    glm::vec2 point;
    float distance;  // expected signed distance: negative inside
};

void expectDistances(const Shape& shape, std::initializer_list<Probe> probes, const std::string& name) {
    for (const Probe& p : probes) EXPECT_NEAR(shape(p.point), p.distance, 1e-3f) << name << ": " << p.what;
}

// Design space has y growing downwards, so "top" is the smaller y and clockwise is as seen.
TEST(Shapes, DistancesAreSignedAndCornersGoWhereTheirNamesSay) {
    // The outside point is 12 from the centre, and 12 - 5 = 7.
    expectDistances(circle({10, 10}, 5), {{"centre", {10, 10}, -5}, {"edge", {15, 10}, 0}, {"outside", {10, 22}, 7}},
                    "circle");
    // Only the top-left corner is rounded (radius 4) on a box from (0,0) to (20,10).
    Shape box = roundBox({10, 5}, {10, 5}, glm::vec4(4, 0, 0, 0));
    // The rounding circle is centred on (4, 4), which is sqrt(32) = 5.66 from the corner point, so
    // that point lies 1.66 outside. The middle is 5 from the top and bottom edges, nearer than the
    // sides.
    expectDistances(box,
                    {{"top-left corner point is cut off", {0, 0}, std::sqrt(32.0f) - 4.0f},
                     {"top-right corner stays square", {20, 0}, 0},
                     {"bottom-right corner stays square", {20, 10}, 0},
                     {"bottom-left corner stays square", {0, 10}, 0},
                     {"middle", {10, 5}, -5}},
                    "round box");
    // The box is only 5 high from its middle, so a radius of 50 has to be cut to 5; the middle of
    // the left side then still touches the edge.
    Shape huge = roundBox({10, 5}, {10, 5}, 50.0f);
    expectDistances(huge, {{"a radius past half the side becomes a stadium end", {0, 5}, 0}}, "clamped radius");
    const std::vector<glm::vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<glm::vec2> reversed{{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    // The sign must not depend on the order of the points. The corner probe is 3 across and 4 down
    // from (10, 10), so 5 away.
    for (const auto& [name, points] : {std::pair{"clockwise", square}, std::pair{"anticlockwise", reversed}})
        expectDistances(polygon(points), {{"inside", {5, 5}, -5}, {"outside", {15, 5}, 5}, {"corner", {13, 14}, 5}},
                        std::string("polygon ") + name);
    // The width of 4 reaches 2 to each side and round the ends too: 3 past the end leaves 1.
    expectDistances(segment({0, 0}, {10, 0}, 4), {{"on the line", {5, 0}, -2}, {"past the end", {13, 0}, 1}}, "segment");
    // The band runs from radius 9 to 11, so the centre is 9 from its inner edge.
    expectDistances(ring({0, 0}, 10, 2), {{"on the band", {10, 0}, -1}, {"centre", {0, 0}, 9}}, "ring");
}

TEST(Shapes, AnArcCoversOnlyItsAnglesWithSquareEnds) {
    // A quarter from 0 degrees (right) to 90 (down, since y grows downwards).
    Shape quarter = arc({0, 0}, 10, 2, 0, 90);
    // Within its angles the arc measures only to the band's sides, so a point just past the start
    // gives -1 although the end is 0.001 away. For (-10, 0) the nearest corner is (0, 9), and 10 *
    // 10 + 9 * 9 = 181.
    expectDistances(quarter,
                    {{"middle of the arc", {10 * std::cos(0.785398f), 10 * std::sin(0.785398f)}, -1},
                     {"start", {10, 0.001f}, -1},
                     {"the opposite side: nearest is the inner corner of the end at 90", {-10, 0}, std::sqrt(181.0f)},
                     {"above the start: past the square end", {10, -3}, 3}},
                    "arc");
}

TEST(Shapes, TurnsAreClockwiseOnScreenAndMirrorsSwapSides) {
    // Most of these probes sit where the moved circle's centre should land, so the sign alone
    // shows whether it went the right way.
    Shape dot = circle({10, 0}, 1);  // right of the pivot
    EXPECT_LT(rotate(dot, {0, 0}, 90)({0, 10}), 0.0f) << "a quarter turn clockwise takes right to below";
    EXPECT_LT(mirrorX(dot, 0)({-10, 0}), 0.0f);
    EXPECT_LT(translate(dot, {0, 5})({10, 5}), 0.0f);
    EXPECT_LT(subtract(circle({0, 0}, 5), circle({0, 0}, 2))({3.5f, 0}), 0.0f);
    EXPECT_GT(subtract(circle({0, 0}, 5), circle({0, 0}, 2))({0, 0}), 0.0f) << "the hole is cut out";
    auto star = starPoints({0, 0}, 10, 4, 5);
    // Five tips with a notch after each make ten points.
    ASSERT_EQ(star.size(), 10u);
    EXPECT_NEAR(star[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(star[0].y, -10.0f, 1e-5f) << "the first tip points up";
}

// A 4 x 1 picture with a shape whose edge runs through the middle of pixel 2.
TEST(Raster, EdgesAreHalfCoveredAndEmptyPixelsStayClearWhite) {
    // Four pixels across four design units, so pixel 2 has its centre at x = 2.5, exactly on the
    // edge. Half coverage is 127.5, which rounds to 128.
    Raster r(4, 1, 4.0f);
    r.fill([](glm::vec2 p) { return p.x - 2.5f; }, hex(0x204060));
    engine::Image image = r.toImage();
    ASSERT_EQ(image.rgba.size(), 16u);
    const std::uint8_t* px = image.rgba.data();
    EXPECT_EQ(px[3], 255);              // pixel 0: wholly inside
    EXPECT_EQ(px[4 * 2 + 3], 128);      // pixel 2: its centre on the edge
    EXPECT_EQ(px[4 * 2 + 0], 0x20) << "a half-covered pixel keeps the straight colour";
    EXPECT_EQ(px[4 * 3 + 3], 0);        // pixel 3: outside
    EXPECT_EQ(px[4 * 3 + 0], 255) << "clear pixels are white, so filtering fades edges instead of darkening them";

    // Pixels are now half a unit wide. Pixel 4 has its centre at 2.25 and pixel 5 at 2.75, each
    // half a pixel from the edge, which is already enough for full and for no coverage.
    Raster twice(8, 2, 4.0f);  // the same design at twice the pixels: the edge falls between pixels
    twice.fill([](glm::vec2 p) { return p.x - 2.5f; }, hex(0x204060));
    engine::Image fine = twice.toImage();
    EXPECT_EQ(fine.rgba[4 * 4 + 3], 255);
    EXPECT_EQ(fine.rgba[4 * 5 + 3], 0);
}

TEST(Raster, PaintingOverBlendsAndShadowsSitOffsetUnderTheShape) {
    Raster r(1, 1, 1.0f);
    auto inside = [](glm::vec2) { return -1.0f; };
    r.fill(inside, hex(0xFF0000));
    // Half-opaque blue over solid red leaves half of each, 127.5 rounded to 128, and the pixel
    // stays opaque.
    r.fill(inside, hex(0x0000FF, 0.5f));
    engine::Image image = r.toImage();
    EXPECT_EQ(image.rgba[0], 128);
    EXPECT_EQ(image.rgba[2], 128);
    EXPECT_EQ(image.rgba[3], 255);

    Raster s(16, 16, 16.0f);
    // The shadow's circle is centred on (8, 10). Pixel (8, 4) has its centre about 2.5 outside
    // that circle, while pixel (8, 10) is well within it.
    s.shadow(circle({8, 4}, 3), {0, 6}, 2.0f, 0.5f);
    engine::Image shadow = s.toImage();
    auto alphaAt = [&](int x, int y) { return shadow.rgba[(static_cast<std::size_t>(y) * 16 + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(8, 4), 0) << "the shape's own place is clear: the shadow moved down";
    EXPECT_EQ(alphaAt(8, 10), 128) << "full shadow opacity under the moved shape";
    EXPECT_EQ(alphaAt(0, 15), 0);
}

}  // namespace
}  // namespace uiart
