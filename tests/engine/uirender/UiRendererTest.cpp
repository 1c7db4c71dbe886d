/*
 * Checks how a list of UI items becomes overlay quads and textures, with a recording renderer in
 * place of a real one. Each test fills a draw list, draws it once or more, and reads back the
 * quads, uploads and frees that reached the recorder. The UI lays out with y up from the
 * bottom-left while the overlay counts y down from the top-left, so expected heights are flipped
 * within the screen. Recorded quads pile up from draw to draw unless a test clears them, so some
 * counts cover several draws.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/uirender/UiRenderer.h"

using namespace engine;

namespace {

// Keeps the overlay quads it is given and how textures were made and changed; every other call
// is accepted and forgotten.
class RecordingRenderer : public Renderer {
public:
    std::vector<OverlayQuad> quads;
    int textures = 0;
    std::vector<TextureSampling> made;  // by texture number - 1
    int wholeUpdates = 0;
    std::vector<PixelRect> regionUpdates;
    std::vector<TextureHandle> destroyed;

    MeshHandle createMesh(const MeshData&) override { return {1, 1}; }
    void destroyMesh(MeshHandle) override {}
    bool isAlive(MeshHandle) const override { return true; }
    TextureHandle createTexture(const Image&, TextureSampling sampling) override {
        // Numbers go up and are not reused, so equal handles mean the same texture and a new
        // handle means a new upload.
        made.push_back(sampling);
        return {static_cast<std::uint32_t>(++textures), 1};
    }
    bool updateTexture(TextureHandle, const Image&) override {
        ++wholeUpdates;
        return true;
    }
    bool updateTextureRegion(TextureHandle, const Image&, const PixelRect& region) override {
        // Kept apart from wholeUpdates so that a test can tell a small upload from that of a full
        // page.
        regionUpdates.push_back(region);
        return true;
    }
    void destroyTexture(TextureHandle texture) override { destroyed.push_back(texture); }
    bool isAlive(TextureHandle) const override { return true; }
    void beginFrame(const FrameDef&) override {}
    void setCamera(const PerspectiveCamera&) override {}
    void setLighting(const SceneLighting&) override {}
    void submit(MeshHandle, const std::shared_ptr<Material>&, const glm::mat4&) override {}
    void drawQuad(const OverlayQuad& quad) override { quads.push_back(quad); }
    void endFrame() override {}
    const FrameStats& stats() const override { return stats_; }
    Readback readPixels() override { return {}; }
    bool drawsPictures() const override { return false; }

private:
    FrameStats stats_;
};

class UiRendererTest : public ::testing::Test {
protected:
    Log log;
    RecordingRenderer renderer;
    // Built from the renderer and the log, so it has to be declared after both; it is then also
    // destroyed before them.
    UiRenderer ui{renderer, PARKLINE_CONTENT_DIR, log};
    UiRendererTest() { log.setQuiet(true); }
};

}  // namespace

TEST_F(UiRendererTest, WidgetCornersTurnIntoOverlayCornersFromTheTopLeft) {
    UiDrawList list;
    list.screenSize = {200, 100};
    UiQuad quad;
    // Bottom-left, top-left, top-right, bottom-right with y up, as the UI lays them out.
    quad.corners = {glm::vec2{10, 20}, {10, 60}, {90, 60}, {90, 20}};
    quad.uvs = {glm::vec2{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad.color = Color::rgba8(255, 0, 0, 128);
    list.items.push_back(quad);
    ui.draw(renderer, list, {200, 100});
    ASSERT_EQ(renderer.quads.size(), 1u);
    // The overlay's corners start at the top-left, so its index 0 comes from the widget's corner 1
    // and its index 2 from corner 3. Texture v is flipped too: 1 at the widget's top becomes 0.
    const OverlayQuad& q = renderer.quads[0];
    EXPECT_TRUE(q.freeForm);
    EXPECT_EQ(q.cornersPx[0], glm::vec2(10, 40));  // top-left, 100 - 60
    EXPECT_EQ(q.cornersPx[2], glm::vec2(90, 80));  // bottom-right, 100 - 20
    EXPECT_EQ(q.cornerUvs[0], glm::vec2(0, 0));    // the picture's top row
    EXPECT_EQ(q.cornerUvs[2], glm::vec2(1, 1));
    // Alpha comes through unchanged, 128 / 255 or about 0.502.
    EXPECT_NEAR(q.tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(q.texture);
}

// A picture made at run time (a download) is uploaded on its first draw, kept while anything
// holds it, and its texture freed once nothing does; another picture, even at the same
// address, is another texture.
TEST_F(UiRendererTest, APictureMadeAtRunTimeLivesAsATextureWhileItIsHeld) {
    auto picture = std::make_shared<Image>();
    picture->width = 2;
    picture->height = 1;
    // 2 x 1 pixels of 4 bytes each.
    picture->rgba.assign(8, 255);
    UiDrawList list;
    list.screenSize = {100, 100};
    UiQuad quad;
    quad.corners = {glm::vec2{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    quad.picture = picture;
    quad.texture = "ui/coin.png";  // the picture wins over a path
    list.items.push_back(quad);
    ui.draw(renderer, list, {100, 100});
    ui.draw(renderer, list, {100, 100});
    ASSERT_EQ(renderer.quads.size(), 2u);
    // The second draw finds the texture that the first one made.
    EXPECT_EQ(renderer.textures, 1);
    EXPECT_TRUE(renderer.quads[0].texture);
    EXPECT_EQ(renderer.quads[0].texture, renderer.quads[1].texture);
    const TextureHandle first = renderer.quads[0].texture;

    // The list lets go, and so does the owner: the next frame frees it.
    list.items.clear();
    // Three holders exist: the test's pointer, this quad and the quad's copy in the list. All have
    // to let go, and the next draw can free the texture only if the UI renderer does not itself
    // keep the picture alive.
    quad.picture.reset();
    picture.reset();
    ui.draw(renderer, list, {100, 100});
    EXPECT_EQ(renderer.destroyed, std::vector<TextureHandle>{first});

    auto next = std::make_shared<Image>(Image{2, 1, std::vector<std::uint8_t>(8, 0)});
    quad.picture = next;
    list.items.push_back(quad);
    ui.draw(renderer, list, {100, 100});
    EXPECT_EQ(renderer.textures, 2);
    EXPECT_NE(renderer.quads.back().texture, first);
}

TEST_F(UiRendererTest, ClipRectanglesFlipToTheOverlayOrigin) {
    UiDrawList list;
    list.screenSize = {200, 100};
    UiQuad quad;
    quad.corners = {glm::vec2{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    quad.clip = {true, Rect{{5, 10}, {50, 30}}};
    list.items.push_back(quad);
    ui.draw(renderer, list, {200, 100});
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_TRUE(renderer.quads[0].clipped);
    // The upper edge at y = 30 becomes 100 - 30 = 70, and the height stays 30 - 10 = 20. Flipping
    // the lower edge instead would give 90.
    EXPECT_FLOAT_EQ(renderer.quads[0].clipRect.yPx, 70.0f);
    EXPECT_FLOAT_EQ(renderer.quads[0].clipRect.heightPx, 20.0f);
}

TEST_F(UiRendererTest, TextIsDrawnAsGlyphsInsideItsBoxFromTheAtlas) {
    UiDrawList list;
    list.screenSize = {400, 200};
    UiTextItem text;
    // Eight characters, some of them several bytes long in UTF-8: seven glyphs and a space.
    // Counting bytes would give more quads.
    text.text = "Şoför 漂移";
    text.corners = {glm::vec2{0, 100}, {0, 200}, {400, 200}, {400, 100}};
    text.fontSizePixels = 40;
    list.items.push_back(text);
    ui.draw(renderer, list, {400, 200});
    ASSERT_EQ(renderer.quads.size(), 7u);  // the space draws nothing
    for (const OverlayQuad& q : renderer.quads) {
        EXPECT_TRUE(q.texture);
        for (glm::vec2 c : q.cornersPx) {
            EXPECT_GE(c.x, 0.0f);
            EXPECT_LE(c.y, 100.0f);  // the upper half of the screen, where the box is
        }
    }
}

TEST_F(UiRendererTest, WorldTextShowsInFrontOfTheCameraAndNotBehindIt) {
    PerspectiveCamera camera;
    camera.positionM = {0, 0, 0};
    // Puts z = 10 ahead of the camera and z = -10 behind it.
    camera.looksAlongPlusZ = true;
    UiDrawList list;
    list.screenSize = {640, 480};
    WorldTextItem ahead;
    ahead.text = "A";
    ahead.worldMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
    WorldTextItem behind = ahead;
    behind.worldMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -10));
    list.worldTexts = {ahead, behind};
    ui.draw(renderer, list, {640, 480}, &camera);
    ASSERT_EQ(renderer.quads.size(), 1u);
    glm::vec2 centre = (renderer.quads[0].cornersPx[0] + renderer.quads[0].cornersPx[2]) * 0.5f;
    // A point straight ahead lands in the middle of the 640 x 480 screen, at 320, 240; the leeway
    // allows for a glyph that is not centred exactly on it.
    EXPECT_NEAR(centre.x, 320.0f, 20.0f);
    EXPECT_NEAR(centre.y, 240.0f, 20.0f);
    ui.draw(renderer, list, {640, 480}, nullptr);
    EXPECT_EQ(renderer.quads.size(), 1u);  // no camera, no world text
}

TEST_F(UiRendererTest, NewGlyphsReachTheirAtlasPageInPlaceAndOnlyTheirBox) {
    UiDrawList list;
    list.screenSize = {400, 200};
    UiTextItem text;
    text.text = "A";
    text.corners = {glm::vec2{0, 0}, {0, 200}, {400, 200}, {400, 0}};
    text.fontSizePixels = 40;
    list.items.push_back(text);
    ui.draw(renderer, list, {400, 200});
    ASSERT_EQ(renderer.made.size(), 1u) << "the first page";
    EXPECT_EQ(renderer.made[0], TextureSampling::Linear) << "glyphs are drawn at their own size";
    ui.draw(renderer, list, {400, 200});
    EXPECT_TRUE(renderer.regionUpdates.empty()) << "nothing new, nothing uploaded";

    list.items[0] = text;
    // "A" is in the atlas already, so "W" is the one new glyph and a single region update is
    // expected.
    std::get<UiTextItem>(list.items[0]).text = "AW";
    ui.draw(renderer, list, {400, 200});
    EXPECT_EQ(renderer.made.size(), 1u);
    EXPECT_EQ(renderer.wholeUpdates, 0);
    ASSERT_EQ(renderer.regionUpdates.size(), 1u);
    const PixelRect& box = renderer.regionUpdates[0];
    EXPECT_GT(box.width, 10);
    EXPECT_LT(box.width, 60) << "one glyph of 40 px, not the page";
    EXPECT_GT(box.height, 10);
    EXPECT_LT(box.height, 60);
}

// Half of 128 is 64: a side of 70 pixels stays above it and keeps the plain texture, while 40
// falls below and brings in the mipmapped one.
TEST_F(UiRendererTest, PicturesGetSmallerCopiesOnlyOnceDrawnBelowHalfTheirSize) {
    // content/ui/star.png is 128 x 128.
    const auto drawStar = [&](float sidePx) {
        UiDrawList list;
        list.screenSize = {400, 400};
        UiQuad quad;
        quad.corners = {glm::vec2{10, 10}, {10, 10 + sidePx}, {10 + sidePx, 10 + sidePx}, {10 + sidePx, 10}};
        quad.uvs = {glm::vec2{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        quad.texture = "ui/star.png";
        list.items.push_back(quad);
        // Leaves just the coming draw's quad, so at(0) is the star; at() throws if nothing was
        // drawn.
        renderer.quads.clear();
        ui.draw(renderer, list, {400, 400});
        return renderer.quads.at(0).texture;
    };
    const TextureHandle atSize = drawStar(128.0f);
    ASSERT_EQ(renderer.made, std::vector<TextureSampling>{TextureSampling::Linear});
    EXPECT_EQ(drawStar(70.0f), atSize) << "above half its size: as it is";
    const TextureHandle small = drawStar(40.0f);
    EXPECT_NE(small, atSize);
    EXPECT_EQ(renderer.made, (std::vector<TextureSampling>{TextureSampling::Linear, TextureSampling::Mipmapped}));
    EXPECT_EQ(renderer.destroyed, std::vector<TextureHandle>{atSize}) << "the plain one made way";
    // Drawing large again must not swap back, or a picture shown at changing sizes would be
    // uploaded over and over.
    EXPECT_EQ(drawStar(128.0f), small) << "once made, the copies stay";
    EXPECT_EQ(renderer.made.size(), 2u);
}
