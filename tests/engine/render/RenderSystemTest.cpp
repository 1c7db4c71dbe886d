/*
 * Draws small scenes through a Runtime and a RenderSystem into an offscreen picture, then checks
 * the renderer's counters and the pixels read back. The fixture sets up one camera at z = -8 and
 * one box mesh; its tests add boxes, step frames with runtime->frame() and read stats() or
 * readPixels() afterwards. Two tests do without it: one calls drawnFar() as a plain function, the
 * other uses a NullRenderer to see how a screenshot fails. The runtime has to go before the
 * renderer that its system and components refer to.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"
#include "tests/support/TestFolder.h"
#include <filesystem>

using namespace engine;

namespace {

constexpr int kViewWidth = 320;
constexpr int kViewHeight = 180;

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setQuiet(true);
        graphics = Graphics::open({.widthPx = kViewWidth, .heightPx = kViewHeight, .headless = true}, log);
        // A fatal assertion in SetUp makes GoogleTest skip the test body. TearDown still runs,
        // with runtime still null, which reset() accepts.
        ASSERT_TRUE(graphics.renderer->drawsPictures()) << "no offscreen GL context on this machine";
        runtime = std::make_unique<Runtime>(RuntimeConfig{.contentDir = PARKLINE_CONTENT_DIR, .buildScenes = {"none.json"}}, log);
        system = &runtime->addSystem(std::make_unique<RenderSystem>(*graphics.renderer));
        system->setFrameSize(kViewWidth, kViewHeight);
        box = graphics.renderer->createMesh(mesh::box());
        cameraObject = &runtime->createObject("Main Camera");
        cameraObject->transform().localPosition = {0, 0, -8};  // looking along +Z at the origin
        cameraObject->addComponent<Camera>();
    }
    void TearDown() override {
        runtime.reset();  // components first, then the renderer they point into
    }

    // The boxes share one mesh, so the number of batches depends on the materials passed in. A
    // null material is accepted too. Tests use the returned reference to change the renderer
    // before the next frame.
    MeshRenderer& addBox(const std::string& name, glm::vec3 positionM, std::shared_ptr<Material> material) {
        Object& object = runtime->createObject(name);
        object.transform().localPosition = positionM;
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = box;
        renderer.material = std::move(material);
        return renderer;
    }

    // Counters of the last picture drawn, not running totals: overlayDrawCalls is still 1 after a
    // test has drawn two.
    const FrameStats& stats() { return graphics.renderer->stats(); }

    Log log;
    Graphics graphics;
    std::unique_ptr<Runtime> runtime;
    RenderSystem* system = nullptr;
    MeshHandle box;
    Object* cameraObject = nullptr;
};

TEST_F(RenderSystemTest, DrawsEveryActiveMeshRendererBatchedByMeshAndMaterial) {
    auto grey = std::make_shared<Material>();
    auto red = std::make_shared<Material>(Material{.colour = {1, 0, 0, 1}});
    // Thirty grey boxes in six columns and five rows: i = 29 lands at x = 5 - 3 = 2, y = 4 - 2 =
    // 2.
    for (int i = 0; i < 30; ++i) addBox("grey" + std::to_string(i), {float(i % 6) - 3.0f, float(i / 6) - 2.0f, 4}, grey);
    for (int i = 0; i < 5; ++i) addBox("red" + std::to_string(i), {float(i) - 2.0f, -3, 2}, red);
    // Three ways to drop out: object inactive, component disabled, object destroyed. Each uses a
    // mesh and material that are drawn anyway, so one drawn by mistake would raise the instance
    // count above 30 + 5, not the number of calls.
    MeshRenderer& hidden = addBox("hidden", {0, 0, 0}, grey);
    hidden.object().setActive(false);
    MeshRenderer& disabled = addBox("disabled", {0, 0, 0}, red);
    disabled.setEnabled(false);
    MeshRenderer& destroyed = addBox("destroyed", {0, 0, 0}, red);
    runtime->destroy(destroyed.object());

    runtime->frame(1.0f / 60.0f);
    EXPECT_EQ(stats().meshDrawCalls, 2);
    EXPECT_EQ(stats().meshInstances, 35);
    EXPECT_EQ(system->drawCalls(), 3);  // with the sky
}

// A renderer with a far look draws it past its distance, and keeps whichever look it drew until
// the distance is past the switch by the margin: no flicker for a mesh at the switch.
TEST_F(RenderSystemTest, AFarLookIsDrawnPastItsDistanceAndKeptWithinTheMargin) {
    const MeshHandle plain = graphics.renderer->createMesh(mesh::plane({.sizeM = {1.0f, 1.0f}}));
    MeshRenderer& drawn = addBox("box", {0, 0, 0}, nullptr);
    drawn.farMesh = plain;
    drawn.farFromM = 10.0f;
    // The order matters, since each step starts from the look the one before left. The box is at
    // the origin, so the distance is |cameraZ|: 11.5 is past 10 but within the margin and stays
    // near, 12.5 switches to far, 9 is under 10 yet stays far, and 7.5 switches back.
    const struct {
        float cameraZ;
        int triangles;  // the box's 12 near, the plane's 2 far
    } steps[] = {{-8.0f, 12}, {-11.5f, 12}, {-12.5f, 2}, {-9.0f, 2}, {-7.5f, 12}, {-12.5f, 2}};
    for (const auto& step : steps) {
        cameraObject->transform().localPosition = {0, 0, step.cameraZ};
        runtime->frame(1.0f / 60.0f);
        EXPECT_EQ(stats().triangles, step.triangles) << "camera at " << step.cameraZ;
    }
    // The camera is still 12.5 away with the far look showing, so clearing the handle has to
    // override the look last drawn.
    drawn.farMesh = {};
    runtime->frame(1.0f / 60.0f);
    EXPECT_EQ(stats().triangles, 12) << "without a far look the mesh is drawn at any distance";
    graphics.renderer->destroyMesh(plain);
}

// With the switch at 10 and a margin of 2, a near mesh turns far beyond 12 and a far one turns
// near below 8. NaN keeps the previous look either way, and an infinite distance counts as far.
TEST(MeshLook, TheSwitchHasAMarginBothWays) {
    const struct {
        bool wasFar;
        float distanceM;
        bool far;
    } cases[] = {{false, 10.0f, false}, {false, 11.9f, false}, {false, 12.1f, true},  {true, 12.1f, true},
                 {true, 8.1f, true},    {true, 7.9f, false},   {true, NAN, true},     {false, NAN, false},
                 {false, INFINITY, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(drawnFar(c.wasFar, c.distanceM, 10.0f, 2.0f), c.far) << "was far " << c.wasFar << ", at " << c.distanceM;
    }
}

TEST_F(RenderSystemTest, SceneRightIsScreenRightAndTheHighestDepthCameraWins) {
    auto red = std::make_shared<Material>(Material{.colour = {1, 0, 0, 1}});
    auto blue = std::make_shared<Material>(Material{.colour = {0, 0, 1, 1}});
    // Sun on the faces towards the first camera only: if the mirrored view culled the wrong
    // side, the dim far faces would show instead.
    system->lighting().sunDirection = {0, 0, 1};
    addBox("right", {4, 0, 0}, red);
    addBox("left", {-4, 0, 0}, blue);
    runtime->frame(1.0f / 60.0f);
    Readback picture = graphics.renderer->readPixels();
    ASSERT_TRUE(picture.ok) << picture.error;
    // Reads one pixel from packed rows of four bytes each: (240, 90) starts at byte (90 * 320 +
    // 240) * 4 = 116160. The samples are taken at mid-height, so they do not depend on which row
    // comes first.
    auto at = [&](const Image& image, int x, int y) {
        const std::uint8_t* p = image.rgba.data() + (std::size_t(y) * kViewWidth + std::size_t(x)) * 4;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    glm::ivec3 right = at(picture.image, 3 * kViewWidth / 4, kViewHeight / 2);
    glm::ivec3 left = at(picture.image, kViewWidth / 4, kViewHeight / 2);
    EXPECT_GT(right.r, 200);
    EXPECT_LT(right.b, 60);
    EXPECT_GT(left.b, 200);
    EXPECT_LT(left.r, 60);

    // A second camera behind the boxes, looking back, with a higher depth: left and right swap
    // (and it sees the shaded faces, so only the hue is compared).
    Object& back = runtime->createObject("Back Camera");
    back.transform().localPosition = {0, 0, 8};
    // Half a turn about Y makes this camera look along -Z, so its right-hand side is -X, where the
    // blue box stands.
    back.transform().setLocalEulerDegrees({0, 180, 0});
    back.addComponent<Camera>().depth = 1;
    EXPECT_EQ(RenderSystem::activeCamera(*runtime), back.getComponent<Camera>());
    runtime->frame(1.0f / 60.0f);
    Readback fromBehind = graphics.renderer->readPixels();
    ASSERT_TRUE(fromBehind.ok) << fromBehind.error;
    glm::ivec3 behindLeft = at(fromBehind.image, kViewWidth / 4, kViewHeight / 2);
    glm::ivec3 behindRight = at(fromBehind.image, 3 * kViewWidth / 4, kViewHeight / 2);
    EXPECT_GT(behindLeft.r, behindLeft.b + 40);
    EXPECT_GT(behindRight.b, behindRight.r + 40);
}

TEST_F(RenderSystemTest, NoDrawingMeansNoCallsAndNoPicture) {
    addBox("box", {0, 0, 0}, std::make_shared<Material>());
    int overlayPassRuns = 0;
    system->addOverlayPass([&](Renderer& renderer) {
        ++overlayPassRuns;
        renderer.drawQuad({.sizePx = {10, 10}});
    });
    system->setDrawing(false);
    runtime->frame(1.0f / 60.0f);
    EXPECT_EQ(system->drawCalls(), 0);
    EXPECT_EQ(overlayPassRuns, 0);
    // Nothing has been drawn in this test yet, so there is no picture to hand back.
    EXPECT_FALSE(graphics.renderer->readPixels().ok);

    // A screenshot between frames draws the scene once, even with drawing off.
    Readback shot = system->capture(*runtime);
    ASSERT_TRUE(shot.ok) << shot.error;
    EXPECT_EQ(shot.image.width, kViewWidth);
    EXPECT_EQ(shot.image.height, kViewHeight);
    EXPECT_EQ(overlayPassRuns, 1);
    // A capture must leave the drawing switch as it found it.
    EXPECT_FALSE(system->drawing());

    system->setDrawing(true);
    runtime->frame(1.0f / 60.0f);
    // One run came from capture(), the other from this frame.
    EXPECT_EQ(overlayPassRuns, 2);
    EXPECT_EQ(stats().overlayDrawCalls, 1);
    EXPECT_EQ(stats().meshDrawCalls, 1);
}

TEST_F(RenderSystemTest, WithoutACameraOnlySkyAndOverlayAreDrawn) {
    addBox("box", {0, 0, 0}, std::make_shared<Material>());
    // Disabling the component is enough; its object stays active. No overlay pass is registered
    // here, so the one call counted below is the sky.
    cameraObject->getComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(RenderSystem::activeCamera(*runtime), nullptr);
    runtime->frame(1.0f / 60.0f);
    EXPECT_EQ(stats().meshDrawCalls, 0);
    EXPECT_EQ(system->drawCalls(), 1);
}

TEST_F(RenderSystemTest, ScreenshotWritesThePictureThatWasDrawnAsPng) {
    addBox("box", {0, 0, 0}, std::make_shared<Material>(Material{.colour = {1, 0.5f, 0, 1}}));
    // With drawing off, the picture can only come from the draw that saveScreenshot() makes
    // itself; readPixels() then returns that same picture for the comparison.
    system->setDrawing(false);
    const testsupport::TestFolder shots = testsupport::artifactFolder();
    const std::filesystem::path file = shots / "box.png";
    Result<> saved = saveScreenshot(*system, *runtime, file);
    ASSERT_TRUE(saved.ok()) << saved.error();
    Readback drawn = graphics.renderer->readPixels();
    ASSERT_TRUE(drawn.ok);

    // The limit is 16 MiB, far above the 320 * 180 * 4 = 230400 bytes of raw pixels. PNG is
    // lossless, so the decoded bytes have to match exactly.
    auto bytes = readFile(file, 16u << 20);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto decoded = decodePng(bytes.value());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value().width, kViewWidth);
    EXPECT_EQ(decoded.value().height, kViewHeight);
    EXPECT_EQ(decoded.value().rgba, drawn.image.rgba);
}

TEST(Screenshot, FailsWithTheReasonWhenNothingCanBeDrawn) {
    Log log;
    log.setQuiet(true);
    // Declared before runtime so that it outlives the system that refers to it.
    NullRenderer nullRenderer;
    Runtime runtime(RuntimeConfig{.contentDir = PARKLINE_CONTENT_DIR, .buildScenes = {"none.json"}}, log);
    auto& system = runtime.addSystem(std::make_unique<RenderSystem>(nullRenderer));
    const testsupport::TestFolder folder;
    const std::filesystem::path file = folder / "none.png";
    Result<> saved = saveScreenshot(system, runtime, file);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find("no GL context"), std::string::npos) << saved.error();
    EXPECT_FALSE(std::filesystem::exists(file)) << "no file may stand in for a picture that was not drawn";
}

}  // namespace
