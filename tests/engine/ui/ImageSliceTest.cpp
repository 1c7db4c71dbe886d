/*
 * Checks how a picture with fixed borders is cut into pieces, first as plain geometry and then as
 * quads drawn through a canvas. slicePieces turns a rectangle and a border into pieces listed row
 * by row from the bottom left, each with its place in the rectangle and its part of the picture.
 * cutAtFill takes that list and trims it for a horizontal fill. The canvas test sets similar
 * numbers on a UiImage, runs a frame and reads the draw list back, so it also covers canvas scale
 * and quad order.
 */
#include <cmath>
#include <gmock/gmock.h>

#include "UiFixture.h"
#include "engine/ui/ImageSlice.h"

using namespace engine;
using engine::testing::RectDef;
using engine::testing::UiTest;

namespace {

// Minimum corner, then maximum corner. The same shape serves for units in the rectangle and for
// 0..1 fractions of the picture.
struct Box {
    float x0, y0, x1, y1;
};

void expectBox(const Rect& r, const Box& b, const std::string& what) {
    EXPECT_NEAR(r.min.x, b.x0, 1e-4f) << what;
    EXPECT_NEAR(r.min.y, b.y0, 1e-4f) << what;
    EXPECT_NEAR(r.max.x, b.x1, 1e-4f) << what;
    EXPECT_NEAR(r.max.y, b.y1, 1e-4f) << what;
}

}  // namespace

TEST(ImageSlice, BordersKeepTheirSizeAndShrinkOnlyWhenTheRectangleIsTooSmall) {
    const float nan = std::nanf("");
    // One column (or row) of the grid: its span in the rectangle and in the picture.
    struct Band {
        // For the 300-wide button the middle column is {40, 260, 0.25, 0.75}: 300 less a 40-unit
        // border on each side, showing the middle half of the picture.
        float from, to, uvFrom, uvTo;
    };
    // The expected grid is every row crossed with every column. A band with no width is left out
    // of the list, so a case may have fewer than three.
    struct Case {
        const char* name;
        Rect rect;
        SliceBorder border;
        std::vector<Band> columns, rows;
    };
    // Borders are given left, bottom, right, top, as fractions of the picture and then as sizes.
    // In the narrow case 20 + 40 does not fit in 30, so both halve to 10 and 20 and the middle
    // column vanishes, while the rows keep their 40. Overlapping fractions 0.8 + 0.8 are divided
    // by 1.6 to give 0.5 each, which leaves the middle column a single line of the picture to
    // stretch.
    const Case cases[] = {
        {"a wide button keeps 40-unit corners",
         {{0, 0}, {300, 100}}, {{0.25f, 0.25f, 0.25f, 0.25f}, {40, 40, 40, 40}},
         {{0, 40, 0, 0.25f}, {40, 260, 0.25f, 0.75f}, {260, 300, 0.75f, 1}},
         {{0, 40, 0, 0.25f}, {40, 60, 0.25f, 0.75f}, {60, 100, 0.75f, 1}}},
        {"uneven borders map to their own sides",
         {{10, 20}, {110, 220}}, {{0.1f, 0.2f, 0.3f, 0.4f}, {5, 10, 15, 20}},
         {{10, 15, 0, 0.1f}, {15, 95, 0.1f, 0.7f}, {95, 110, 0.7f, 1}},
         {{20, 30, 0, 0.2f}, {30, 200, 0.2f, 0.6f}, {200, 220, 0.6f, 1}}},
        {"a rectangle narrower than its borders shrinks them in proportion",
         {{0, 0}, {30, 200}}, {{0.25f, 0.25f, 0.25f, 0.25f}, {20, 40, 40, 40}},
         {{0, 10, 0, 0.25f}, {10, 30, 0.75f, 1}},
         {{0, 40, 0, 0.25f}, {40, 160, 0.25f, 0.75f}, {160, 200, 0.75f, 1}}},
        {"fractions that overlap are scaled to meet in the middle",
         {{0, 0}, {100, 100}}, {{0.8f, 0, 0.8f, 0}, {10, 0, 10, 0}},
         {{0, 10, 0, 0.5f}, {10, 90, 0.5f, 0.5f}, {90, 100, 0.5f, 1}},
         {{0, 100, 0, 1}}},
        {"no border is one stretched picture", {{0, 0}, {50, 30}}, {}, {{0, 50, 0, 1}}, {{0, 30, 0, 1}}},
        {"damaged values count as no border",
         {{0, 0}, {50, 30}}, {{nan, -1, nan, -3}, {-5, nan, INFINITY, -1}}, {{0, 50, 0, 1}}, {{0, 30, 0, 1}}},
    };
    for (const Case& k : cases) {
        std::vector<SlicePiece> pieces = slicePieces(k.rect, k.border);
        // Stops the test on a wrong count, because the loops below index into pieces without a
        // check.
        ASSERT_EQ(pieces.size(), k.columns.size() * k.rows.size()) << k.name;
        for (std::size_t row = 0; row < k.rows.size(); ++row) {
            for (std::size_t col = 0; col < k.columns.size(); ++col) {
                // Pieces are row-major: with three columns, row 1 column 2 is piece 5.
                const SlicePiece& p = pieces[row * k.columns.size() + col];
                const Band& c = k.columns[col];
                const Band& r = k.rows[row];
                std::string what = std::string(k.name) + ", row " + std::to_string(row) + " column " + std::to_string(col);
                expectBox(p.local, {c.from, r.from, c.to, r.to}, what);
                expectBox(p.uv, {c.uvFrom, r.uvFrom, c.uvTo, r.uvTo}, what + " (picture)");
            }
        }
    }
}

// A 200 x 40 bar with 20-unit ends: columns 0..20, 20..180, 180..200; picture 0..0.25..0.75..1.
TEST(ImageSlice, AHorizontalFillCutsTheBarAtItsEdge) {
    const Rect bar{{0, 0}, {200, 40}};
    const SliceBorder border{{0.25f, 0, 0.25f, 0}, {20, 0, 20, 0}};
    struct Case {
        const char* name;
        float amount;
        std::vector<Box> local, uv;
    };
    // The cut lies at 200 x amount. At 0.05 that is 10, halfway through the 20-unit start, so the
    // picture stops at 0.125. At 0.95 it is 190, and the last piece ends at 0.75 + 0.25 x 10/20 =
    // 0.875. A cut on a seam leaves no zero-width piece behind, 3.0 counts as full and NaN as
    // empty.
    const Case cases[] = {
        {"full", 1.0f, {{0, 0, 20, 40}, {20, 0, 180, 40}, {180, 0, 200, 40}}, {{0, 0, 0.25f, 1}, {0.25f, 0, 0.75f, 1}, {0.75f, 0, 1, 1}}},
        {"half: the middle cut halfway", 0.5f, {{0, 0, 20, 40}, {20, 0, 100, 40}}, {{0, 0, 0.25f, 1}, {0.25f, 0, 0.5f, 1}}},
        {"inside the rounded start", 0.05f, {{0, 0, 10, 40}}, {{0, 0, 0.125f, 1}}},
        {"exactly at a seam", 0.1f, {{0, 0, 20, 40}}, {{0, 0, 0.25f, 1}}},
        {"into the far end", 0.95f, {{0, 0, 20, 40}, {20, 0, 180, 40}, {180, 0, 190, 40}},
         {{0, 0, 0.25f, 1}, {0.25f, 0, 0.75f, 1}, {0.75f, 0, 0.875f, 1}}},
        {"empty", 0.0f, {}, {}},
        {"overfull", 3.0f, {{0, 0, 20, 40}, {20, 0, 180, 40}, {180, 0, 200, 40}}, {{0, 0, 0.25f, 1}, {0.25f, 0, 0.75f, 1}, {0.75f, 0, 1, 1}}},
        {"damaged", std::nanf(""), {}, {}},
    };
    for (const Case& k : cases) {
        // The whole bar is passed along with the pieces because the amount is a share of its full
        // width, not of each piece.
        std::vector<SlicePiece> pieces = cutAtFill(slicePieces(bar, border), bar, k.amount);
        ASSERT_EQ(pieces.size(), k.local.size()) << k.name;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            expectBox(pieces[i].local, k.local[i], std::string(k.name) + ", piece " + std::to_string(i));
            expectBox(pieces[i].uv, k.uv[i], std::string(k.name) + ", piece " + std::to_string(i) + " (picture)");
        }
    }
}

TEST(ImageSlice, AnEmptyOrInvertedRectangleHasNoPieces) {
    const SliceBorder border{{0.25f, 0.25f, 0.25f, 0.25f}, {10, 10, 10, 10}};
    EXPECT_TRUE(slicePieces(Rect{{0, 0}, {0, 50}}, border).empty());
    EXPECT_TRUE(slicePieces(Rect{{10, 10}, {0, 0}}, border).empty());
    // Comparisons with NaN are false, so a test for a width of zero or less would let this
    // rectangle through.
    EXPECT_TRUE(slicePieces(Rect{{0, 0}, {std::nanf(""), 5}}, border).empty());
}

TEST_F(UiTest, ASlicedImageDrawsNineQuadsScaledWithTheCanvas) {
    // Half the reference width: the canvas draws at half scale, borders included.
    ui->setScreenSize({960, 540});
    Object& canvas = makeCanvas("Canvas");
    auto& image = *makeImage(canvas, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}})
                       .getComponent<UiImage>();
    image.sprite = "ui/button.png";
    image.sliced = true;
    image.sliceFraction = glm::vec4(0.25f);
    image.sliceSize = glm::vec4(40.0f);
    // A fill of a tenth would visibly cut the image if it were applied, so nine whole quads prove
    // that it is not.
    image.fillMethod = FillMethod::Radial360;
    image.fillAmount = 0.1f;
    frame();

    const auto& items = ui->drawList().items;
    ASSERT_EQ(items.size(), 9u) << "a sliced image ignores a radial fill";
    // Screen: the button spans 380..580 x 220..320; the borders are 20 pixels.
    const UiQuad& first = std::get<UiQuad>(items[0]);
    // Corners run bottom-left, top-left, top-right, bottom-right, and the uvs follow the same
    // order.
    EXPECT_EQ(first.corners, (Corners{glm::vec2{380, 220}, {380, 240}, {400, 240}, {400, 220}}));
    EXPECT_EQ(first.uvs, (std::array<glm::vec2, 4>{glm::vec2{0, 0}, {0, 0.25f}, {0.25f, 0.25f}, {0.25f, 0}}));
    const UiQuad& middle = std::get<UiQuad>(items[4]);
    EXPECT_EQ(middle.corners, (Corners{glm::vec2{400, 240}, {400, 300}, {560, 300}, {560, 240}}));
    EXPECT_EQ(middle.texture, "ui/button.png");
    const UiQuad& last = std::get<UiQuad>(items[8]);
    EXPECT_EQ(last.corners[2], glm::vec2(580, 320));
    EXPECT_EQ(last.uvs[2], glm::vec2(1, 1));

    image.fillMethod = FillMethod::Horizontal;
    image.fillAmount = 0.5f;
    frame();
    ASSERT_EQ(ui->drawList().items.size(), 6u) << "half a sliced bar: two columns of three";
    // Item 1 is the middle column of the bottom row. Half of 380..580 ends at 480, so its 400..560
    // span is cut to 80 of 160 pixels and the picture stops at 0.25 + 0.5 x 80/160 = 0.5.
    const UiQuad& cut = std::get<UiQuad>(ui->drawList().items[1]);
    EXPECT_EQ(cut.corners[2], glm::vec2(480, 240));
    EXPECT_NEAR(cut.uvs[2].x, 0.5f, 1e-6f);
}
