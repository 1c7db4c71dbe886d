/*
 * Pins down where anchored rectangles land in screen pixels, with y growing upward from the
 * bottom-left corner. A table of rectangles is laid out on three screen shapes and compared with
 * numbers worked out by hand; further tests cover nesting, rotation and scale, the canvas scale
 * factor and the conversion of pointer positions. Most of them read worldCorners straight after a
 * change without running a frame. The test of positions written into transforms does run one,
 * since that is the step it checks.
 */
#include <cmath>

#include "UiFixture.h"

using namespace engine;
using engine::testing::RectDef;
using engine::testing::UiTest;

namespace {
struct Screen {
    const char* name;
    glm::vec2 pixels;
};
// With the reference height of 1080 kept, these screens scale by 1, 768/1080 = 0.7111 and
// 2340/1080 = 2.1667.
const Screen kScreens[] = {{"16:9", {1920, 1080}}, {"4:3", {1024, 768}}, {"tall phone", {1080, 2340}}};

// For example, "pinned bottom-left" on the 4:3 screen scales (30, 125) by 0.7111 to (21.333,
// 88.889), and its far corner (130, 225) to (92.444, 160).
struct LayoutCase {
    const char* name;
    RectDef rect;
    // The order must match kScreens, since both are read with the same index.
    Rect expected[3];  // pixels on each screen of kScreens, for a canvas that keeps the reference height
};
// Worked out by hand from the anchor rules: corner = anchor box corner + anchoredPosition
// − sizeDelta × pivot (bottom-left) or + sizeDelta × (1 − pivot) (top-right).
const LayoutCase kCases[] = {
    {"pinned at the centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
     {{{860, 490}, {1060, 590}}, {{440.889f, 348.444f}, {583.111f, 419.556f}}, {{323.333f, 1061.667f}, {756.667f, 1278.333f}}}},
    {"pinned bottom-left", {{0, 0}, {0, 0}, {0, 0}, {30, 125}, {100, 100}},
     {{{30, 125}, {130, 225}}, {{21.333f, 88.889f}, {92.444f, 160}}, {{65, 270.833f}, {281.667f, 487.5f}}}},
    {"pinned top-right", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40}},
     {{{1860, 1030}, {1910, 1070}}, {{981.333f, 732.444f}, {1016.889f, 760.889f}}, {{950, 2231.667f}, {1058.333f, 2318.333f}}}},
    {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}},
     {{{20, 10}, {1900, 1070}}, {{14.222f, 7.111f}, {1009.778f, 760.889f}}, {{43.333f, 21.667f}, {1036.667f, 2318.333f}}}},
    {"band along the bottom", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-100, 80}},
     {{{50, 5}, {1870, 85}}, {{35.556f, 3.556f}, {988.444f, 60.444f}}, {{108.333f, 10.833f}, {971.667f, 184.167f}}}},
    {"off-centre pivot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {40, -20}, {80, 40}},
     {{{980, 490}, {1060, 530}}, {{526.222f, 348.444f}, {583.111f, 376.889f}}, {{583.333f, 1061.667f}, {756.667f, 1148.333f}}}},
};

// The tables are rounded to three decimals, hence the tolerance of a hundredth of a pixel.
void expectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}
}  // namespace

TEST_F(UiTest, AnchorsPivotAndSizePlaceRectanglesOnEveryScreenShape) {
    // A match of 1 makes the canvas follow the screen height, which the expected numbers assume.
    Object& canvas = makeCanvas("Canvas", 1.0f);
    std::vector<RectTransform*> rects;
    // Filled in the order of kCases, so that index i below means the same rectangle in both.
    for (const auto& c : kCases) rects.push_back(makeRect(canvas, c.name, c.rect).getComponent<RectTransform>());
    for (int s = 0; s < 3; ++s) {
        ui->setScreenSize(kScreens[s].pixels);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            std::string what = std::string(kCases[i].name) + " on " + kScreens[s].name;
            // No frame runs after the new screen size, so the corners have to reflect it as soon
            // as they are asked for.
            Corners c = rects[i]->worldCorners();
            const Rect& e = kCases[i].expected[s];
            expectNear(c[0], e.min, what + ", bottom-left");
            expectNear(c[1], {e.min.x, e.max.y}, what + ", top-left");
            expectNear(c[2], e.max, what + ", top-right");
            expectNear(c[3], {e.max.x, e.min.y}, what + ", bottom-right");
        }
    }
}

TEST_F(UiTest, ChildRectanglesAreLaidOutInsideTheirParentsRectangle) {
    Object& canvas = makeCanvas();
    // Centred on (1060, 540), the panel spans 860..1260 by 440..640.
    Object& panel = makeRect(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200}});
    // Between them an object with no rectangle of its own passes the panel's rectangle on.
    Object& group = runtime->createObject("Group", &panel);
    // Anchor and pivot are both the bottom-right corner, so the badge's own corner sits at (1260 -
    // 10, 440 + 10) and the badge extends 50 left and up from there.
    Object& badge = makeRect(group, "Badge", {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}});
    Corners c = badge.getComponent<RectTransform>()->worldCorners();
    expectNear(c[0], {1250 - 50, 450}, "bottom-left");
    expectNear(c[2], {1250, 500}, "top-right");
    // A parent moved this frame moves its child at once.
    panel.getComponent<RectTransform>()->anchoredPosition.y = 30;
    expectNear(badge.getComponent<RectTransform>()->worldCorners()[0], {1200, 480}, "after the parent moved");
}

TEST_F(UiTest, CornersFollowTheTransformsRotationAndScaleAboutThePivot) {
    Object& canvas = makeCanvas();
    Object& wheel = makeRect(canvas, "Wheel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    auto* rt = wheel.getComponent<RectTransform>();

    wheel.transform().setLocalEulerDegrees({0, 0, 90});  // a quarter turn anticlockwise
    Corners c = rt->worldCorners();
    // Corners stay tied to the rectangle, not to the screen: after the quarter turn c[0] is the
    // lowest point on the right.
    expectNear(c[0], {1010, 440}, "rotated bottom-left");  // (-100, -50) turned to (50, -100)
    expectNear(c[2], {910, 640}, "rotated top-right");

    // Half a turn about y negates x around the pivot, so the left edge moves from 860 to 1060 and
    // the heights stay.
    wheel.transform().setLocalEulerDegrees({0, 180, 0});  // mirrored, as the turn prompt is for a left turn
    c = rt->worldCorners();
    expectNear(c[0], {1060, 490}, "mirrored bottom-left");
    expectNear(c[2], {860, 590}, "mirrored top-right");

    wheel.transform().setLocalEulerDegrees({0, 0, 0});
    // Half extents of 100 by 50 become 200 by 25 around (960, 540).
    wheel.transform().localScale = {2, 0.5f, 1};
    c = rt->worldCorners();
    expectNear(c[0], {760, 515}, "scaled bottom-left");
    expectNear(c[2], {1160, 565}, "scaled top-right");
    expectNear(rt->screenCenter(), {960, 540}, "the centre stays on the pivot");
}

// The factor is widthRatio^(1 - match) x heightRatio^match. For 3840x1080 at 0.5 the ratios 2 and
// 1 give the square root of 2, about 1.414, where a plain average would give 1.5.
TEST_F(UiTest, CanvasScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.0f, 1.0f},     {{1920, 1080}, 1.0f, 1.0f},   {{3840, 1080}, 0.0f, 2.0f},
        {{3840, 1080}, 1.0f, 1.0f},     {{3840, 1080}, 0.5f, std::sqrt(2.0f)},
        {{1024, 768}, 0.0f, 1024.0f / 1920.0f}, {{1024, 768}, 1.0f, 768.0f / 1080.0f},
        {{1080, 2340}, 0.5f, std::sqrt(1080.0f / 1920.0f * 2340.0f / 1080.0f)},
        {{1280, 720}, 2.0f, 720.0f / 1080.0f},  // out-of-range match is held to 0..1
        {{0, 720}, 0.5f, 1.0f},                 // a minimised window does not divide by zero
    };
    Object& o = makeCanvas();
    auto* canvas = o.getComponent<Canvas>();
    for (const auto& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactorFor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(UiTest, LayoutWritesScreenPixelsIntoTheTransformsOfUiObjects) {
    Object& canvas = makeCanvas("Canvas", 1.0f);
    // The pivot is the bottom-left corner, so the transform's position is that corner, as in the
    // 4:3 column of the table above.
    Object& box = makeRect(canvas, "Box", {{0, 0}, {0, 0}, {0, 0}, {30, 125}, {100, 100}});
    ui->setScreenSize({1024, 768});
    frame();
    glm::vec3 p = box.transform().position();
    EXPECT_NEAR(p.x, 21.333f, 0.01f);
    EXPECT_NEAR(p.y, 88.889f, 0.01f);
}

TEST_F(UiTest, TopLeftPointerPositionsConvertToTheBottomLeftOrigin) {
    // Only y flips: 720 - 50 = 670. The second check goes there and back, (7, 9) to (7, 471) to
    // (7, 9).
    EXPECT_EQ(screenPointFromTopLeft({100, 50}, {1280, 720}), glm::vec2(100, 670));
    EXPECT_EQ(topLeftFromScreenPoint(screenPointFromTopLeft({7, 9}, {640, 480}), {640, 480}), glm::vec2(7, 9));
}
