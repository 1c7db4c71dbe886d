/*
 * Checks overlay quads given by four corners of their own instead of a position, size and
 * rotation. Such a quad passes through appendOverlayQuad, which adds four vertices and returns
 * true, or returns false and adds none.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/OverlayGeometry.h"

using namespace engine;
using render_detail::OverlayVertex;

namespace {
// The UVs run in the same order as the corners, so corner n takes the nth corner of the whole
// picture.
OverlayQuad freeForm(std::array<glm::vec2, 4> corners) {
    OverlayQuad quad;
    quad.freeForm = true;
    quad.cornersPx = corners;
    quad.cornerUvs = {glm::vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return quad;
}
}  // namespace

TEST(OverlayFreeForm, KeepsItsCornersAndUvsAsGiven) {
    std::vector<OverlayVertex> v;
    // A quad turned by 45 degrees: no rectangle with a rotation would be needed to draw it.
    ASSERT_TRUE(render_detail::appendOverlayQuad(v, freeForm({glm::vec2{50, 0}, {100, 50}, {50, 100}, {0, 50}})));
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].positionPx, glm::vec2(100, 50));
    EXPECT_EQ(v[3].uv, glm::vec2(0, 1));
    EXPECT_EQ(v[0].fill.x, 0.0f);  // fills do not apply
}

TEST(OverlayFreeForm, TakesATriangleButNotALineOrABrokenCorner) {
    std::vector<OverlayVertex> v;
    // Repeating the last corner leaves a triangle with an area of 50 square pixels, which is
    // enough to draw.
    EXPECT_TRUE(render_detail::appendOverlayQuad(v, freeForm({glm::vec2{0, 0}, {10, 0}, {10, 10}, {10, 10}})));
    // All these corners lie on the line y = x, so the area is zero.
    EXPECT_FALSE(render_detail::appendOverlayQuad(v, freeForm({glm::vec2{0, 0}, {5, 5}, {10, 10}, {10, 10}})));
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(render_detail::appendOverlayQuad(v, freeForm({glm::vec2{0, 0}, {nan, 0}, {10, 10}, {0, 10}})));
    // Only the triangle's vertices are there; the two refused quads left nothing behind.
    EXPECT_EQ(v.size(), 4u);
}

TEST(OverlayFreeForm, IsClippedLikeAnyQuad) {
    std::vector<OverlayVertex> v;
    OverlayQuad quad = freeForm({glm::vec2{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    quad.clipped = true;
    quad.clipRect = {2, 3, 4, 5};
    ASSERT_TRUE(render_detail::appendOverlayQuad(v, quad));
    // The rectangle comes in as position and size and goes out as edges: 2 + 4 = 6 on the right
    // and 3 + 5 = 8 at the bottom.
    EXPECT_EQ(v[0].clip, glm::vec4(2, 3, 6, 8));
    quad.clipRect = {2, 3, 0, 5};  // nothing of it shows
    EXPECT_FALSE(render_detail::appendOverlayQuad(v, quad));
}
