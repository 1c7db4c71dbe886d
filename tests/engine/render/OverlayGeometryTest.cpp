/*
 * Checks how one overlay quad becomes four vertices in screen pixels, with Y running down.
 * appendOverlayQuad places the corners, turns them about the pivot and copies UVs, tint and fill
 * to them. A quad that cannot show or holds a broken number is refused, and the vertex list must
 * then be untouched, since one list may collect many quads.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/OverlayGeometry.h"

using namespace engine;
using render_detail::OverlayVertex;

namespace {
// A thousandth of a pixel of slack is allowed, because sine and cosine do not give exact results
// for a quarter turn.
void expectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}
}  // namespace

TEST(OverlayGeometry, CornersRunClockwiseFromTopLeftWithTheirUvs) {
    std::vector<OverlayVertex> v;
    ASSERT_TRUE(render_detail::appendOverlayQuad(
        v, {.positionPx = {10, 20}, .sizePx = {100, 50}, .uv = {0.25f, 0.5f, 0.75f, 1.0f}, .tint = {1, 0, 0, 0.5f}}));
    ASSERT_EQ(v.size(), 4u);
    expectNear(v[0].positionPx, {10, 20});
    expectNear(v[1].positionPx, {110, 20});
    expectNear(v[2].positionPx, {110, 70});
    expectNear(v[3].positionPx, {10, 70});
    // The four UV numbers are two corners, not a corner and a size: the first pair goes to the top
    // left and the second to the bottom right.
    expectNear(v[0].uv, {0.25f, 0.5f});
    expectNear(v[2].uv, {0.75f, 1.0f});
    EXPECT_FLOAT_EQ(v[3].colour.a, 0.5f);
    // Without a fill mode the first fill number is 0, which sets such a quad apart from the modes
    // numbered 1 to 3.
    EXPECT_FLOAT_EQ(v[0].fill.x, 0.0f);
}

TEST(OverlayGeometry, RotationTurnsClockwiseOnScreenAroundThePivot) {
    // The pivot is a fraction of the size, so it lies at x = 200 and y = 195 + 0.5 * 10 = 200. The
    // tip starts 100 px to its right; with Y down, a clockwise quarter turn carries that offset
    // from (100, 0) to (0, 100).
    std::vector<OverlayVertex> v;
    // A needle 100 px long pointing right from its left-middle pivot, turned a quarter.
    ASSERT_TRUE(render_detail::appendOverlayQuad(
        v, {.positionPx = {200, 195}, .sizePx = {100, 10}, .rotationDegrees = 90, .pivot = {0, 0.5f}}));
    // Its tip now points down the screen.
    expectNear((v[1].positionPx + v[2].positionPx) * 0.5f, {200, 300});
    // The middle of the left edge is the pivot itself, so it must not move.
    expectNear((v[0].positionPx + v[3].positionPx) * 0.5f, {200, 200});
}

TEST(OverlayGeometry, FillAmountIsClampedAndModesAreEncoded) {
    struct Case {
        FillMode mode;
        float amount;
        glm::vec2 expected;
    };
    // The expected pair is the mode's number and then the amount held to 0..1: -2 becomes 0 and 7
    // becomes 1.
    const Case cases[] = {{FillMode::Horizontal, 0.3f, {1, 0.3f}},
                          {FillMode::Vertical, -2.0f, {2, 0}},
                          {FillMode::Radial360, 7.0f, {3, 1}}};
    for (const Case& c : cases) {
        std::vector<OverlayVertex> v;
        ASSERT_TRUE(render_detail::appendOverlayQuad(v, {.sizePx = {4, 4}, .fill = c.mode, .fillAmount = c.amount}));
        // All four corners carry the same pair, so interpolation across the quad leaves it
        // constant.
        for (const OverlayVertex& corner : v) expectNear(corner.fill, c.expected);
    }
}

TEST(OverlayGeometry, QuadsWithoutAreaOrWithNonFiniteValuesAddNothing) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    float inf = std::numeric_limits<float>::infinity();
    // Apart from the fault under test each quad could be drawn, so a refusal points to that fault.
    // The NaN cases matter because a comparison with NaN is false, and a plain test for size <= 0
    // would let them through.
    const OverlayQuad quads[] = {
        {.sizePx = {0, 10}},
        {.sizePx = {10, -1}},
        {.positionPx = {nan, 0}, .sizePx = {10, 10}},
        {.sizePx = {inf, 10}},
        {.sizePx = {10, 10}, .rotationDegrees = nan},
        {.sizePx = {10, 10}, .fillAmount = nan},
        {.sizePx = {10, 10}, .clipped = true, .clipRect = {.widthPx = 0, .heightPx = 10}},
        {.sizePx = {10, 10}, .clipped = true, .clipRect = {.xPx = nan, .widthPx = 5, .heightPx = 10}},
    };
    for (const OverlayQuad& quad : quads) {
        std::vector<OverlayVertex> v;
        EXPECT_FALSE(render_detail::appendOverlayQuad(v, quad));
        EXPECT_TRUE(v.empty());
    }
}

TEST(OverlayGeometry, FreeFormQuadsKeepTheirCornersAndRejectDegenerateOnes) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    OverlayQuad quad{.freeForm = true,
                     .cornersPx = {glm::vec2{1, 2}, glm::vec2{9, 4}, glm::vec2{8, 9}, glm::vec2{0, 7}},
                     .cornerUvs = {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}, glm::vec2{0, 1}}};
    std::vector<OverlayVertex> v;
    ASSERT_TRUE(render_detail::appendOverlayQuad(v, quad));
    ASSERT_EQ(v.size(), 4u);
    expectNear(v[2].positionPx, {8, 9});
    expectNear(v[2].uv, {1, 1});
    EXPECT_FLOAT_EQ(v[0].fill.x, 0.0f);

    // Each copy spoils one thing in a quad that was just accepted, so nothing else can explain its
    // refusal.
    OverlayQuad broken = quad;
    broken.cornersPx[3].y = nan;
    OverlayQuad brokenUv = quad;
    brokenUv.cornerUvs[1].x = nan;
    OverlayQuad clippedAway = quad;
    clippedAway.clipped = true;  // with an empty clip rectangle nothing can show
    OverlayQuad line = quad;
    // The fourth corner returns to the middle of the line. Three corners differ, yet the area is
    // zero, so counting distinct corners would not be enough to find this case.
    line.cornersPx = {glm::vec2{0, 0}, glm::vec2{5, 5}, glm::vec2{10, 10}, glm::vec2{5, 5}};
    for (const OverlayQuad& bad : {broken, brokenUv, clippedAway, line}) {
        std::vector<OverlayVertex> none;
        EXPECT_FALSE(render_detail::appendOverlayQuad(none, bad));
        EXPECT_TRUE(none.empty());
    }
}
