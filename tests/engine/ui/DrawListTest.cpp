/*
 * Follows interface elements from their components to the draw list that a frame produces. The
 * first test covers fillPieces() alone, which cuts a unit square into four-cornered pieces; the
 * others build canvases, run a frame and read back the quads and texts. Corners run bottom left,
 * top left, top right, bottom right, with y pointing up, and texture coordinates follow the same
 * order. The layout runs inside frame(), so changes to a rectangle reach its transform with the
 * next frame.
 */
#include <gmock/gmock.h>

#include "UiFixture.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextMesh.h"

using namespace engine;
using engine::testing::kCentre;
using engine::testing::RectDef;
using engine::testing::UiTest;

namespace {
using Piece = std::array<glm::vec2, 4>;

void expectPieces(const std::vector<Piece>& actual, const std::vector<Piece>& expected, const std::string& what) {
    // The loop indexes both lists by the size of the first, so a difference in length has to stop
    // the comparison here.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(actual[i][k].x, expected[i][k].x, 1e-5f) << what << ", piece " << i << " corner " << k;
            EXPECT_NEAR(actual[i][k].y, expected[i][k].y, 1e-5f) << what << ", piece " << i << " corner " << k;
        }
    }
}
}  // namespace

TEST(ImageFill, FillsCutTheRectangleIntoTheVisiblePieces) {
    // Points on the unit square: its centre and the middle of each side. A radial fill starts at
    // the top and goes clockwise, and each of its pieces begins at the centre.
    const glm::vec2 c{0.5f, 0.5f}, top{0.5f, 1}, right{1, 0.5f}, bottom{0.5f, 0}, left{0, 0.5f};
    const Piece topRight{c, top, {1, 1}, right}, bottomRight{c, right, {1, 0}, bottom};
    const Piece bottomLeft{c, bottom, {0, 0}, left}, topLeft{c, left, {0, 1}, top};
    struct Case {
        const char* name;
        FillMethod method;
        float amount;
        std::vector<Piece> expected;
    };
    // A radial amount is a share of the full turn: 0.375 is 135 degrees, one whole quarter plus a
    // triangle up to the bottom right corner. A triangle repeats its last corner to keep four. The
    // sixteenth is 22.5 degrees, or 0.3926991 radians, so its edge meets the top side at 0.5 + 0.5
    // * 0.4142 = 0.7071. Too large an amount counts as full, NaN as empty, and a plain image
    // ignores the amount.
    const Case cases[] = {
        {"plain", FillMethod::None, 0.3f, {Piece{glm::vec2{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
        {"half a bar", FillMethod::Horizontal, 0.5f, {Piece{glm::vec2{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}}}},
        {"an empty bar", FillMethod::Horizontal, 0.0f, {}},
        {"an overfull bar", FillMethod::Horizontal, 7.0f, {Piece{glm::vec2{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
        {"an empty ring", FillMethod::Radial360, 0.0f, {}},
        {"an eighth: to the top-right corner", FillMethod::Radial360, 0.125f, {Piece{c, top, {1, 1}, {1, 1}}}},
        {"a sixteenth: along the top edge", FillMethod::Radial360, 0.0625f,
         {Piece{c, top, {0.5f + 0.5f * std::tan(0.3926991f), 1}, {0.5f + 0.5f * std::tan(0.3926991f), 1}}}},
        {"a quarter: to three o'clock", FillMethod::Radial360, 0.25f, {topRight}},
        {"three eighths", FillMethod::Radial360, 0.375f, {topRight, Piece{c, right, {1, 0}, {1, 0}}}},
        {"a full turn", FillMethod::Radial360, 1.0f, {topRight, bottomRight, bottomLeft, topLeft}},
        {"damaged data", FillMethod::Radial360, std::nanf(""), {}},
    };
    for (const auto& k : cases) expectPieces(fillPieces(k.method, k.amount), k.expected, k.name);
}

TEST_F(UiTest, TheDrawListFollowsTheTreeInDrawOrder) {
    Object& back = makeCanvas("Back");
    Object& front = makeCanvas("Front");
    front.getComponent<Canvas>()->sortOrder = 1;
    // Added before anything on the other canvas, yet expected last, so the sort order has to win
    // over the order of creation.
    makeImage(front, "Badge", kCentre).getComponent<UiImage>()->sprite = "pictures/badge.png";
    Object& panel = makeImage(back, "Panel", kCentre);
    // Anchored to opposite corners of the panel with no extra size, so it covers the panel
    // exactly.
    Object& title = makeRect(panel, "Title", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    title.addComponent<Text>().text = "Level 1";
    makeImage(back, "Hidden", kCentre).setActive(false);
    makeImage(back, "Clear", kCentre).getComponent<UiImage>()->color.a = 0.0f;
    makeImage(back, "Last", kCentre).getComponent<UiImage>()->color = Color::rgba8(0, 200, 255, 200);
    frame();

    const auto& items = ui->drawList().items;
    // Four remain: the inactive image and the one with zero alpha are left out. The panel comes
    // before its own child, and that child before the panel's next sibling.
    ASSERT_EQ(items.size(), 4u);
    // The kind is asserted before each std::get, which throws when the item is of another kind.
    ASSERT_TRUE(std::holds_alternative<UiQuad>(items[0]));
    // A rectangle of 200 by 100 in the middle of 1920 by 1080: 960 - 100 = 860 and 540 - 50 = 490.
    EXPECT_EQ(std::get<UiQuad>(items[0]).corners, (Corners{glm::vec2{860, 490}, {860, 590}, {1060, 590}, {1060, 490}}));
    ASSERT_TRUE(std::holds_alternative<UiTextItem>(items[1]));
    EXPECT_EQ(std::get<UiTextItem>(items[1]).text, "Level 1");
    ASSERT_TRUE(std::holds_alternative<UiQuad>(items[2]));
    EXPECT_EQ(std::get<UiQuad>(items[2]).color, Color::rgba8(0, 200, 255, 200));
    ASSERT_TRUE(std::holds_alternative<UiQuad>(items[3]));
    EXPECT_EQ(std::get<UiQuad>(items[3]).texture, "pictures/badge.png") << "the higher canvas draws last";
    EXPECT_EQ(ui->drawList().screenSize, glm::vec2(1920, 1080));
}

TEST_F(UiTest, FilledImagesArriveCutAndTextSizesScaleWithTheCanvas) {
    Object& canvas = makeCanvas("Canvas", 1.0f);
    auto& bar = *makeImage(canvas, "Progress", kCentre).getComponent<UiImage>();
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.25f;
    Object& label = makeRect(canvas, "Label", kCentre);
    auto& text = label.addComponent<Text>();
    text.text = "x";
    text.fontSize = 30;
    text.bestFit = true;
    text.minSize = 15;
    text.maxSize = 60;
    text.alignment = TextAlignment::MiddleCenter;
    auto& raw = makeRect(canvas, "Photo", kCentre).addComponent<RawImage>();
    raw.texture = "cache/promo.jpg";
    raw.uvRect = {0.5f, 0.0f, 0.5f, 1.0f};
    // The scale follows the height, 768 / 1080; by width it would be 1024 / 1920 = 0.533.
    ui->setScreenSize({1024, 768});  // 0.7111 pixels per canvas unit
    frame();

    const auto& items = ui->drawList().items;
    ASSERT_EQ(items.size(), 3u);
    const auto& quad = std::get<UiQuad>(items[0]);
    // The rectangle is 200 * 0.7111 = 142.222 pixels wide and starts at 512 - 71.111 = 440.889. A
    // quarter of it ends at 476.444.
    EXPECT_NEAR(quad.corners[2].x, 440.889f + 0.25f * 142.222f, 0.01f);
    // The texture is cut along with the shape, so a bar reveals its picture instead of squeezing
    // it.
    EXPECT_EQ(quad.uvs[2], glm::vec2(0.25f, 1.0f));
    const auto& t = std::get<UiTextItem>(items[1]);
    // All three sizes shrink by the same factor: 30 becomes 21.333, 15 becomes 10.667 and 60
    // becomes 42.667.
    EXPECT_NEAR(t.fontSizePixels, 21.333f, 0.01f);
    EXPECT_NEAR(t.minSizePixels, 10.667f, 0.01f);
    EXPECT_NEAR(t.maxSizePixels, 42.667f, 0.01f);
    EXPECT_TRUE(t.bestFit);
    EXPECT_EQ(t.alignment, TextAlignment::MiddleCenter);
    const auto& photo = std::get<UiQuad>(items[2]);
    EXPECT_EQ(photo.texture, "cache/promo.jpg");
    // uvRect holds a corner and a size, not two corners: starting at 0.5 with a width of 0.5 it
    // reaches 1 and shows the right half of the picture.
    EXPECT_EQ(photo.uvs, (std::array<glm::vec2, 4>{glm::vec2{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}}));
}

TEST_F(UiTest, WorldTextGoesToTheDrawListWithItsObjectsPlacement) {
    Object& sign = runtime->createObject("Sign");
    sign.transform().localPosition = {3, 2, 1};
    auto& mesh = sign.addComponent<TextMesh>();
    mesh.text = "P";
    mesh.lineHeightMeters = 0.5f;
    runtime->createObject("Off").addComponent<TextMesh>().text = "hidden";
    // An inactive object contributes no world text, so just one item is expected.
    runtime->findByPath("Off")->setActive(false);
    frame();
    ASSERT_EQ(ui->drawList().worldTexts.size(), 1u);
    const auto& item = ui->drawList().worldTexts[0];
    EXPECT_EQ(item.text, "P");
    EXPECT_FLOAT_EQ(item.lineHeightMeters, 0.5f);
    // glm stores matrices by column, and the fourth column holds the translation.
    EXPECT_EQ(glm::vec3(item.worldMatrix[3]), glm::vec3(3, 2, 1));
}

TEST_F(UiTest, SceneFilesSetUiFieldsAndNameEnumerationsInWords) {
    // Written before the scene is loaded, because the list in the scene refers to this file.
    write("templates/cell.json", R"({"name": "Cell", "components": [{"type": "RectTransform"}]})");
    loadScene(R"({"objects": [{"name": "Canvas", "components": [
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 2}],
        "children": [
            {"name": "Ring", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "pivot": [0, 1],
                 "anchoredPosition": [5, 6], "sizeDelta": [7, 8]},
                {"type": "Image", "color": "#00C8FFC8", "sprite": "pictures/ring.png", "fillMethod": "radial360",
                 "fillAmount": 0.5, "raycastTarget": false}]},
            {"name": "Label", "components": [{"type": "Text", "text": "Şoför", "alignment": "lowerRight",
                 "fontSize": 22, "wrap": false}]},
            {"name": "Bad", "components": [{"type": "Text", "alignment": "sideways"}]},
            {"name": "List", "components": [{"type": "ScrollList", "cellTemplate": "templates/cell.json",
                 "cellSpacing": 250, "minCellScale": 0.8}]}]}]})");
    auto* canvas = runtime->findByPath("Canvas")->getComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution, glm::vec2(1280, 720));
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.5f);
    EXPECT_EQ(canvas->sortOrder, 2);
    auto* rt = runtime->findByPath("Canvas/Ring")->getComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMax, glm::vec2(1, 0.5f));
    EXPECT_EQ(rt->pivot, glm::vec2(0, 1));
    EXPECT_EQ(rt->sizeDelta, glm::vec2(7, 8));
    auto* ring = runtime->findByPath("Canvas/Ring")->getComponent<UiImage>();
    // The hexadecimal digits are red, green, blue and alpha in turn: 00, C8 = 200, FF = 255, C8 =
    // 200.
    EXPECT_EQ(ring->color, Color::rgba8(0, 200, 255, 200));
    EXPECT_EQ(ring->fillMethod, FillMethod::Radial360);
    EXPECT_FALSE(ring->raycastTarget);
    auto* label = runtime->findByPath("Canvas/Label")->getComponent<Text>();
    EXPECT_EQ(label->text, "Şoför");
    EXPECT_EQ(label->alignment, TextAlignment::LowerRight);
    EXPECT_FALSE(label->wrap);
    // A word that names no alignment leaves the field at its default and adds a warning; the
    // component itself is still created.
    EXPECT_EQ(runtime->findByPath("Canvas/Bad")->getComponent<Text>()->alignment, TextAlignment::UpperLeft);
    auto* list = runtime->findByPath("Canvas/List")->getComponent<ScrollList>();
    ASSERT_TRUE(list->cellTemplate);
    EXPECT_FLOAT_EQ(list->cellSpacing, 250.0f);
    // Exactly one warning also shows that the remaining fields of the scene were accepted.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::HasSubstr("Text.alignment: expected one of upperLeft"));
    // Written back by name, as the automation driver's `get` shows them.
    const TypeInfo* info = runtime->types().find("Image");
    EXPECT_EQ(info->field("fillMethod")->write(ring), "radial360");
}

// Headless frames lay the canvases out (the game reads the interface objects' transforms) but
// leave the draw list to the frame that is drawn, which builds it from the canvases as they
// stand then, without moving any transform.
TEST_F(UiTest, WithoutADrawListEachFrameTheLayoutStillRunsAndTheListIsBuiltWhenAsked) {
    Object& canvas = makeCanvas();
    Object& panel = makeImage(canvas, "Panel", kCentre);
    // Tied to the panel's right edge over its full height, so it moves with the panel while its
    // position relative to the panel stays the same.
    Object& badge = makeImage(panel, "Badge", {.anchorMin = {1, 0}, .anchorMax = {1, 1}, .position = {-10, 5}, .size = {20, 0}});
    frame();
    const glm::vec3 badgeAt = badge.transform().localPosition;
    // A copy, because later frames change the list inside the system, while these corners are
    // needed for comparison below.
    const std::vector<UiDrawItem> eachFrame = ui->drawList().items;
    ASSERT_EQ(eachFrame.size(), 2u);

    ui->setDrawListEachFrame(false);
    auto* rect = panel.getComponent<RectTransform>();
    rect->anchoredPosition = {100, 0};
    frame();
    // The list of the earlier frame must be gone too, so that nobody draws an outdated one.
    EXPECT_TRUE(ui->drawList().items.empty()) << "nothing built by the frame itself";
    EXPECT_EQ(panel.transform().localPosition.x, 100.0f) << "laid out all the same";
    EXPECT_EQ(badge.transform().localPosition, badgeAt) << "and within its parent as before";

    rect->anchoredPosition = {-50, 0};
    const std::vector<UiDrawItem> asked = ui->currentDrawList(*runtime).items;
    ASSERT_EQ(asked.size(), 2u);
    // The transform still says 100 from the last frame, but the corners are those for -50: 860 -
    // 50 = 810. The list is therefore worked out from the rectangles and not from the transforms.
    EXPECT_EQ(std::get<UiQuad>(asked[0]).corners, (Corners{glm::vec2{810, 490}, {810, 590}, {1010, 590}, {1010, 490}}))
        << "the panel where it stands now";
    // The badge hangs on the panel, so it shifts by the same 50 pixels from where the first frame
    // drew it.
    EXPECT_EQ(std::get<UiQuad>(asked[1]).corners[0], std::get<UiQuad>(eachFrame[1]).corners[0] - glm::vec2(50, 0));
    EXPECT_EQ(panel.transform().localPosition.x, 100.0f) << "asking for the list moves no transform";

    ui->setDrawListEachFrame(true);
    frame();
    ASSERT_EQ(ui->drawList().items.size(), 2u);
    // Both ways of building the list must agree for the same layout; this time the frame also
    // writes -50 into the transform.
    EXPECT_EQ(std::get<UiQuad>(ui->drawList().items[0]).corners, std::get<UiQuad>(asked[0]).corners);
    EXPECT_EQ(panel.transform().localPosition.x, -50.0f);
}
