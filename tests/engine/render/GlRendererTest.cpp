#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"
#include "tests/support/TestFolder.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using Rgba = std::array<int, 4>;

Rgba pixel(const Image& image, int x, int y) {
    const std::uint8_t* p = image.rgba.data() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool near(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) return false;
    }
    return true;
}

std::string show(const Rgba& c) {
    char text[48];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", c[0], c[1], c[2], c[3]);
    return text;
}

std::size_t distinctColours(const Image& image) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        colours.insert(std::uint32_t(image.rgba[i]) << 16 | std::uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
    }
    return colours.size();
}

// Keeps the picture in the test's artifact folder as a binary PPM, so a failing look can be looked at.
void keepArtefact(const Image& image, const std::string& name) {
    const testsupport::TestFolder folder = testsupport::artifactFolder();
    std::ofstream out(folder / (name + ".ppm"), std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) out.write(reinterpret_cast<const char*>(&image.rgba[i]), 3);
}

// Headless GL as the game uses it for screenshots: SDL's offscreen driver, software rendered.
class GlRendererTest : public ::testing::TestWithParam<GlDialect> {
protected:
    void SetUp() override {
        log.setQuiet(true);
        graphics = Graphics::open({.widthPx = kWidth, .heightPx = kHeight, .headless = true, .dialect = GetParam()}, log);
        ASSERT_TRUE(graphics.window) << "no offscreen GL context on this machine";
        ASSERT_TRUE(graphics.renderer->drawsPictures());
        camera.positionM = {0, 2, 6};
        camera.lookAt({0, 0.5f, 0});
    }

    Renderer& renderer() { return *graphics.renderer; }

    void begin() {
        renderer().beginFrame({.widthPx = kWidth, .heightPx = kHeight});
        renderer().setCamera(camera);
        renderer().setLighting(lighting);
    }

    Image finish() {
        renderer().endFrame();
        Readback readback = renderer().readPixels();
        EXPECT_TRUE(readback.ok) << readback.error;
        return readback.image;
    }

    Log log;
    Graphics graphics;
    PerspectiveCamera camera;
    SceneLighting lighting;
};

TEST_P(GlRendererTest, LitBoxUnderAColouredQuadOverAGradientSky) {
    MeshHandle box = renderer().createMesh(mesh::box({.sizeM = {2, 1, 2}, .centreM = {0, 0.5f, 0}}));
    ASSERT_TRUE(box);
    auto paint = std::make_shared<Material>(Material{.colour = {0.9f, 0.3f, 0.1f, 1}});
    begin();
    renderer().submit(box, paint, glm::mat4(1.0f));
    renderer().drawQuad({.positionPx = {40, 600}, .sizePx = {200, 80}, .tint = {0, 1, 0, 1}});
    Image image = finish();
    keepArtefact(image, std::string("lit-box-") + (GetParam() == GlDialect::Es300 ? "es" : "desktop"));

    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    ASSERT_EQ(image.rgba.size(), std::size_t(kWidth) * kHeight * 4);
    // A lit box shows several shades on its visible faces, the sky a gradient of many more.
    EXPECT_GT(distinctColours(image), 50u);

    // The quad sits where it was placed, counted from the top-left: rows were flipped.
    EXPECT_TRUE(near(pixel(image, 140, 640), {0, 255, 0, 255})) << show(pixel(image, 140, 640));
    EXPECT_FALSE(near(pixel(image, 140, 100), {0, 255, 0, 255}));

    // Sky: the top row is the zenith side of the gradient, distinct from the horizon.
    Rgba top = pixel(image, 640, 0);
    Rgba horizon = pixel(image, 5, 330);
    EXPECT_GT(std::abs(top[0] - horizon[0]) + std::abs(top[2] - horizon[2]), 40) << show(top) << show(horizon);
    EXPECT_GT(top[2], top[0]) << "the top of the sky should be its bluest part";

    // The box is in the middle, reddish, and its top face (facing the sun) is brighter than the
    // front face.
    Rgba front = pixel(image, 640, 400);
    EXPECT_GT(front[0], front[2] + 30) << show(front);
    Rgba topFace = pixel(image, 640, 310);
    EXPECT_GT(topFace[0], front[0]) << show(topFace) << show(front);

    const FrameStats& stats = renderer().stats();
    EXPECT_EQ(stats.meshDrawCalls, 1);
    EXPECT_EQ(stats.overlayDrawCalls, 1);
    EXPECT_EQ(stats.drawCalls, 3);  // sky, box, quad
    EXPECT_EQ(stats.triangles, 12);
}

TEST_P(GlRendererTest, IdenticalMeshAndMaterialBatchIntoOneCall) {
    MeshHandle box = renderer().createMesh(mesh::box({.sizeM = {0.4f, 0.4f, 0.4f}}));
    MeshHandle wheel = renderer().createMesh(mesh::cylinder({.radiusM = 0.2f}));
    auto grey = std::make_shared<Material>();
    auto red = std::make_shared<Material>(Material{.colour = {1, 0, 0, 1}});
    struct Case {
        const char* name;
        int boxesGrey, boxesRed, wheelsGrey;
        int expectedMeshCalls;
    };
    const Case cases[] = {
        {"one box", 1, 0, 0, 1},
        {"200 identical boxes", 200, 0, 0, 1},
        {"two materials", 50, 50, 0, 2},
        {"two meshes, one material", 50, 0, 50, 2},
        {"nothing", 0, 0, 0, 0},
    };
    // Far enough back that every box is in view: boxes out of it are not drawn at all.
    camera.positionM = {0, 12, 30};
    camera.lookAt({0, 0, -5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
        // Interleaved on purpose: grouping must not depend on submission order.
        int most = std::max({c.boxesGrey, c.boxesRed, c.wheelsGrey});
        for (int i = 0; i < most; ++i) {
            glm::mat4 at = glm::translate(glm::mat4(1.0f), {float(i % 20) - 10.0f, 0.0f, -float(i / 20)});
            if (i < c.boxesGrey) renderer().submit(box, grey, at);
            if (i < c.wheelsGrey) renderer().submit(wheel, grey, at);
            if (i < c.boxesRed) renderer().submit(box, red, at);
        }
        renderer().endFrame();
        EXPECT_EQ(renderer().stats().meshDrawCalls, c.expectedMeshCalls);
        EXPECT_EQ(renderer().stats().meshInstances, c.boxesGrey + c.boxesRed + c.wheelsGrey);
    }
}

TEST_P(GlRendererTest, ChangingASharedMaterialRecoloursEveryMeshUsingIt) {
    MeshHandle box = renderer().createMesh(mesh::box());
    auto paint = std::make_shared<Material>(Material{.colour = {1, 0, 0, 1}, .emission = 1.0f});
    auto drawTwo = [&] {
        begin();
        renderer().submit(box, paint, glm::translate(glm::mat4(1.0f), {-1.2f, 0.5f, 0}));
        renderer().submit(box, paint, glm::translate(glm::mat4(1.0f), {1.2f, 0.5f, 0}));
        return finish();
    };
    Image red = drawTwo();
    paint->colour = {0, 0, 1, 1};
    Image blue = drawTwo();
    for (int x : {470, 810}) {
        SCOPED_TRACE(x);
        Rgba before = pixel(red, x, 400), after = pixel(blue, x, 400);
        EXPECT_GT(before[0], before[2] + 100) << show(before);
        EXPECT_GT(after[2], after[0] + 100) << show(after);
    }
}

TEST_P(GlRendererTest, EmissionMakesAShadedFaceGlow) {
    MeshHandle box = renderer().createMesh(mesh::box());
    auto dull = std::make_shared<Material>(Material{.colour = {0.6f, 0.05f, 0.05f, 1}});
    auto glowing = std::make_shared<Material>(Material{.colour = {0.6f, 0.05f, 0.05f, 1}, .emission = 1.0f});
    lighting.sunDirection = {0, 0, 1};  // the sun behind the box: its front face is in shade
    Rgba seen[2];
    int i = 0;
    for (const auto& material : {dull, glowing}) {
        begin();
        renderer().submit(box, material, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}));
        seen[i++] = pixel(finish(), 640, 400);
    }
    EXPECT_GT(seen[1][0], seen[0][0] + 60) << show(seen[0]) << show(seen[1]);
}

TEST_P(GlRendererTest, TexturedQuadsBlendAndSampleTheirUvRect) {
    // Left half red, right half green, fully opaque.
    Image picture{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    TextureHandle texture = renderer().createTexture(picture);
    ASSERT_TRUE(texture);
    begin();
    renderer().drawQuad({.positionPx = {0, 0}, .sizePx = {kWidth, kHeight}, .tint = {0, 0, 0, 1}});
    renderer().drawQuad({.positionPx = {100, 100}, .sizePx = {100, 100}, .texture = texture, .uv = {0.75f, 0, 1, 1}});
    renderer().drawQuad({.positionPx = {300, 100}, .sizePx = {100, 100}, .tint = {1, 1, 1, 0.5f}});
    Image image = finish();
    EXPECT_TRUE(near(pixel(image, 150, 150), {0, 255, 0, 255})) << show(pixel(image, 150, 150));
    EXPECT_TRUE(near(pixel(image, 350, 150), {128, 128, 128, 255}, 2)) << show(pixel(image, 350, 150));
    // Three runs of quads: white, the picture, white again.
    EXPECT_EQ(renderer().stats().overlayDrawCalls, 3);

    renderer().destroyTexture(texture);
    begin();
    renderer().drawQuad({.positionPx = {0, 0}, .sizePx = {kWidth, kHeight}, .tint = {0, 0, 0, 1}});
    renderer().drawQuad({.positionPx = {100, 100}, .sizePx = {100, 100}, .texture = texture});
    Image afterDestroy = finish();
    EXPECT_TRUE(near(pixel(afterDestroy, 150, 150), {0, 0, 0, 255})) << "a destroyed picture must draw nothing";
}

TEST_P(GlRendererTest, APictureDestroyedAfterItsQuadIsQueuedStillDrawsThatFrame) {
    // What the interface does when a picture turns out to be drawn small: its quad is already
    // queued when the picture is swapped for a copy with mipmaps, and the next picture created
    // may be given the freed GL name.
    Image red{1, 1, {255, 0, 0, 255}};
    Image green{1, 1, {0, 255, 0, 255}};
    TextureHandle first = renderer().createTexture(red);
    ASSERT_TRUE(first);
    begin();
    renderer().drawQuad({.positionPx = {0, 0}, .sizePx = {100, 100}, .texture = first});
    renderer().destroyTexture(first);
    TextureHandle second = renderer().createTexture(green);
    ASSERT_TRUE(second);
    renderer().drawQuad({.positionPx = {200, 0}, .sizePx = {100, 100}, .texture = second});
    Image image = finish();
    EXPECT_TRUE(near(pixel(image, 50, 50), {255, 0, 0, 255})) << show(pixel(image, 50, 50));
    EXPECT_TRUE(near(pixel(image, 250, 50), {0, 255, 0, 255})) << show(pixel(image, 250, 50));
    EXPECT_FALSE(renderer().isAlive(first));

    // The next frame the destroyed picture draws nothing and the other one is untouched.
    begin();
    renderer().drawQuad({.positionPx = {0, 0}, .sizePx = {kWidth, kHeight}, .tint = {0, 0, 0, 1}});
    renderer().drawQuad({.positionPx = {0, 0}, .sizePx = {100, 100}, .texture = first});
    renderer().drawQuad({.positionPx = {200, 0}, .sizePx = {100, 100}, .texture = second});
    Image next = finish();
    EXPECT_TRUE(near(pixel(next, 50, 50), {0, 0, 0, 255})) << show(pixel(next, 50, 50));
    EXPECT_TRUE(near(pixel(next, 250, 50), {0, 255, 0, 255})) << show(pixel(next, 250, 50));
}

TEST_P(GlRendererTest, ARegionOfAPictureIsReplacedInPlaceAndNothingElse) {
    // 4 x 2: all red; then a 2 x 2 green picture is put in its right half.
    Image red{4, 2, {}};
    for (int i = 0; i < 8; ++i) red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
    Image green{2, 2, {}};
    for (int i = 0; i < 4; ++i) green.rgba.insert(green.rgba.end(), {0, 255, 0, 255});
    const Image greenRow{2, 1, std::vector<std::uint8_t>(green.rgba.begin(), green.rgba.begin() + 8)};
    TextureHandle texture = renderer().createTexture(red);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(renderer().updateTextureRegion(texture, green, {.x = 2, .y = 0, .width = 2, .height = 2}));
    struct Refused {
        const char* name;
        Image picture;
        PixelRect region;
    };
    const Refused refused[] = {{"another size than the region", green, {0, 0, 1, 1}},
                               {"past the right edge", greenRow, {3, 0, 2, 1}},
                               {"above the top", greenRow, {0, -1, 2, 1}},
                               {"no pixels", Image{}, {1, 1, 0, 1}}};
    for (const Refused& r : refused) EXPECT_FALSE(renderer().updateTextureRegion(texture, r.picture, r.region)) << r.name;
    EXPECT_FALSE(renderer().updateTextureRegion(TextureHandle{}, green, {0, 0, 1, 1}));
    begin();
    renderer().drawQuad({.positionPx = {0, 0}, .sizePx = {400, 100}, .texture = texture});
    Image image = finish();
    EXPECT_TRUE(near(pixel(image, 50, 50), {255, 0, 0, 255})) << show(pixel(image, 50, 50));
    EXPECT_TRUE(near(pixel(image, 350, 50), {0, 255, 0, 255})) << show(pixel(image, 350, 50));
}

TEST_P(GlRendererTest, FillModesShowOnlyTheFilledPart) {
    struct Probe {
        int x, y;
        bool filled;
    };
    struct Case {
        const char* name;
        FillMode mode;
        float amount;
        std::vector<Probe> probes;
    };
    // A 200x200 quad at (100,100); probes in its quarters.
    const Case cases[] = {
        {"radial quarter", FillMode::Radial360, 0.25f, {{250, 150, true}, {150, 150, false}, {250, 250, false}}},
        {"radial three quarters", FillMode::Radial360, 0.75f, {{250, 250, true}, {150, 250, true}, {150, 150, false}}},
        {"horizontal half", FillMode::Horizontal, 0.5f, {{150, 200, true}, {250, 200, false}}},
        {"vertical half", FillMode::Vertical, 0.5f, {{200, 250, true}, {200, 150, false}}},
        {"empty", FillMode::Radial360, 0.0f, {{250, 150, false}, {150, 250, false}}},
        {"full", FillMode::Radial360, 1.0f, {{150, 150, true}, {250, 250, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
        renderer().drawQuad({.positionPx = {0, 0}, .sizePx = {kWidth, kHeight}, .tint = {0, 0, 0, 1}});
        renderer().drawQuad(
            {.positionPx = {100, 100}, .sizePx = {200, 200}, .tint = {1, 1, 1, 1}, .fill = c.mode, .fillAmount = c.amount});
        Image image = finish();
        for (const Probe& p : c.probes) {
            Rgba colour = pixel(image, p.x, p.y);
            EXPECT_TRUE(near(colour, p.filled ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}))
                << p.x << "," << p.y << " " << show(colour);
        }
    }
}

TEST_P(GlRendererTest, ClippedQuadsShowOnlyInsideTheirRectangle) {
    begin();
    renderer().drawQuad({.positionPx = {0, 0}, .sizePx = {kWidth, kHeight}, .tint = {0, 0, 0, 1}});
    // A list cell half scrolled out of its frame at x 100..300.
    renderer().drawQuad({.positionPx = {250, 100}, .sizePx = {100, 100}, .tint = {1, 1, 1, 1}, .clipped = true,
                         .clipRect = {.xPx = 100, .yPx = 0, .widthPx = 200, .heightPx = 720}});
    renderer().drawQuad({.positionPx = {400, 100}, .sizePx = {100, 100}, .tint = {1, 1, 1, 1}});
    Image image = finish();
    EXPECT_TRUE(near(pixel(image, 299, 150), {255, 255, 255, 255})) << show(pixel(image, 299, 150));
    EXPECT_TRUE(near(pixel(image, 300, 150), {0, 0, 0, 255})) << show(pixel(image, 300, 150));
    EXPECT_TRUE(near(pixel(image, 450, 150), {255, 255, 255, 255}));
    EXPECT_EQ(renderer().stats().overlayDrawCalls, 1);
}

TEST_P(GlRendererTest, FreeFormQuadsDrawAnyConvexShapeWithTheirUvs) {
    TextureHandle texture = renderer().createTexture({2, 1, {255, 0, 0, 255, 0, 255, 0, 255}});
    begin();
    renderer().drawQuad({.positionPx = {0, 0}, .sizePx = {kWidth, kHeight}, .tint = {0, 0, 0, 1}});
    // A diamond sampling only the green right half of the picture.
    renderer().drawQuad({.texture = texture,
                         .freeForm = true,
                         .cornersPx = {glm::vec2{640, 260}, glm::vec2{740, 360}, glm::vec2{640, 460}, glm::vec2{540, 360}},
                         .cornerUvs = {glm::vec2{0.75f, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}, glm::vec2{0.75f, 1}}});
    // A plain square cut by its clip box at x = 150.
    renderer().drawQuad({.clipped = true,
                         .clipRect = {.xPx = 0, .yPx = 0, .widthPx = 150, .heightPx = 720},
                         .freeForm = true,
                         .cornersPx = {glm::vec2{100, 100}, glm::vec2{200, 100}, glm::vec2{200, 200}, glm::vec2{100, 200}}});
    Image image = finish();
    EXPECT_TRUE(near(pixel(image, 640, 360), {0, 255, 0, 255})) << show(pixel(image, 640, 360));
    EXPECT_TRUE(near(pixel(image, 680, 330), {0, 255, 0, 255})) << show(pixel(image, 680, 330));
    EXPECT_TRUE(near(pixel(image, 560, 280), {0, 0, 0, 255})) << "outside the diamond: " << show(pixel(image, 560, 280));
    EXPECT_TRUE(near(pixel(image, 120, 150), {255, 255, 255, 255}));
    EXPECT_TRUE(near(pixel(image, 180, 150), {0, 0, 0, 255}));
}

TEST_P(GlRendererTest, FogFadesFarBoxesIntoTheHorizon) {
    MeshHandle box = renderer().createMesh(mesh::box({.sizeM = {4, 4, 4}}));
    auto black = std::make_shared<Material>(Material{.colour = {0, 0, 0, 1}});
    lighting.fogStartM = 10;
    lighting.fogEndM = 60;
    camera = {};
    Image near = [&] {
        begin();
        renderer().submit(box, black, glm::translate(glm::mat4(1.0f), {0, 0, -8}));
        return finish();
    }();
    Image far = [&] {
        begin();
        renderer().submit(box, black, glm::translate(glm::mat4(1.0f), {0, 0, -200}));
        return finish();
    }();
    Rgba close = pixel(near, 640, 360), distant = pixel(far, 640, 360);
    EXPECT_LT(close[0] + close[1] + close[2], 10) << show(close);
    Rgba horizon{int(std::lround(lighting.skyHorizonColour.r * 255)), int(std::lround(lighting.skyHorizonColour.g * 255)),
                 int(std::lround(lighting.skyHorizonColour.b * 255)), 255};
    EXPECT_TRUE(::near(distant, horizon)) << show(distant) << " vs " << show(horizon);
}

TEST_P(GlRendererTest, ASkippedFrameDrawsNothingAndCannotBeRead) {
    MeshHandle box = renderer().createMesh(mesh::box());
    auto material = std::make_shared<Material>();
    renderer().beginFrame({.widthPx = kWidth, .heightPx = kHeight, .draw = false});
    renderer().submit(box, material, glm::mat4(1.0f));
    renderer().drawQuad({.sizePx = {10, 10}});
    renderer().endFrame();
    EXPECT_EQ(renderer().drawCalls(), 0);
    Readback readback = renderer().readPixels();
    EXPECT_FALSE(readback.ok);
    EXPECT_TRUE(readback.image.empty());
    EXPECT_NE(readback.error.find("skipped"), std::string::npos) << readback.error;
}

TEST_P(GlRendererTest, AMeshDrawnInPartsShowsWhatItShowsWhole) {
    // 8,192 triangles are drawn in parts, of which those out of view are left out; two are
    // drawn whole. Seen from over the middle towards a corner, so parts lie in view, across its
    // edge and behind the camera.
    MeshHandle fine = renderer().createMesh(mesh::plane({.sizeM = {600, 600}, .segmentsX = 64, .segmentsZ = 64}));
    MeshHandle whole = renderer().createMesh(mesh::plane({.sizeM = {600, 600}}));
    MeshHandle tower = renderer().createMesh(mesh::box({.sizeM = {8, 60, 8}, .centreM = {0, 30, 0}}));
    auto asphalt = std::make_shared<Material>(Material{.colour = {0.35f, 0.35f, 0.38f, 1}});
    auto paint = std::make_shared<Material>(Material{.colour = {0.8f, 0.5f, 0.3f, 1}});
    camera.positionM = {0, 25, 0};
    camera.lookAt({120, 0, 110});
    const auto draw = [&](MeshHandle ground) {
        begin();
        renderer().submit(ground, asphalt, glm::mat4(1.0f));
        renderer().submit(tower, paint, glm::translate(glm::mat4(1.0f), {170, 0, 150}));
        renderer().submit(tower, paint, glm::translate(glm::mat4(1.0f), {-200, 0, -200}));  // out of view
        return finish();
    };
    const Image parts = draw(fine);
    const FrameStats partStats = renderer().stats();
    const Image single = draw(whole);
    EXPECT_GT(partStats.meshDrawCalls, 2) << "the fine ground is drawn in several parts";
    EXPECT_LT(partStats.triangles, 8192) << "and not all of it";
    EXPECT_EQ(partStats.meshInstances, 3) << "every submission counts, drawn or not";
    int differing = 0;
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            if (!near(pixel(parts, x, y), pixel(single, x, y), 2)) ++differing;
        }
    }
    // A part left out wrongly would leave thousands of pixels of sky; where the tower stands on
    // the ground a pixel or two may tip either way, the two grounds' depths differing in the
    // last bit.
    EXPECT_LT(differing, 20);
    keepArtefact(parts, std::string("parts-") + (GetParam() == GlDialect::Es300 ? "es" : "desktop"));
}

TEST_P(GlRendererTest, AMeshWhoseCornersSpreadFarApartDrawsAsItsCompactCopy) {
    // The box's corners come 70,000 places after a corner that one empty triangle uses, with
    // none used in between, and every corner twice over: what is uploaded keeps only the
    // corners used, once each, and draws the same.
    const MeshData compact = mesh::box({.sizeM = {2, 1, 2}, .centreM = {0, 0.5f, 0}});
    MeshData spread;
    spread.vertices.assign(70000, Vertex{.position = {0, -50, 0}});
    for (const Vertex& v : compact.vertices) spread.vertices.insert(spread.vertices.end(), {v, v});
    for (std::size_t k = 0; k < compact.indices.size(); ++k)
        spread.indices.push_back(70000 + compact.indices[k] * 2 + std::uint32_t(k % 2));
    spread.indices.insert(spread.indices.end(), {0, 0, 0});
    ASSERT_TRUE(spread.valid());
    auto paint = std::make_shared<Material>(Material{.colour = {0.9f, 0.3f, 0.1f, 1}});
    const auto draw = [&](const MeshData& data) {
        MeshHandle mesh = renderer().createMesh(data);
        EXPECT_TRUE(mesh);
        begin();
        renderer().submit(mesh, paint, glm::mat4(1.0f));
        renderer().submit(mesh, paint, glm::translate(glm::mat4(1.0f), {2.5f, 0, -1}));
        Image image = finish();
        renderer().destroyMesh(mesh);
        return image;
    };
    const Image expected = draw(compact);
    const Image actual = draw(spread);
    EXPECT_GT(distinctColours(expected), 3u) << "the boxes are in view";
    EXPECT_EQ(actual.rgba, expected.rgba);
}

// The pixels two pictures differ in, every other row and column.
int differingPixels(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            if (!near(pixel(a, x, y), pixel(b, x, y), 2)) ++differing;
        }
    }
    return differing;
}

TEST_P(GlRendererTest, WhatLiesWhollyBehindSolidBoxesIsLeftOutAndThePictureStaysTheSame) {
    // A street ends at a long wall; a block of towers stands behind it, one tower peeks out past
    // its end, and a fine ground runs under all of them.
    MeshData wall = mesh::box({.sizeM = {120, 30, 10}, .centreM = {-20, 15, -60}});
    MeshData towers;
    for (int i = 0; i < 60; ++i) {
        const float x = -90.0f + float(i % 12) * 15.0f, z = -100.0f - float(i / 12) * 20.0f;
        const MeshData tower = mesh::box({.sizeM = {6, 8.0f + float(i % 5) * 4.0f, 6}, .centreM = {x, 10, z}});
        const auto base = std::uint32_t(towers.vertices.size());
        towers.vertices.insert(towers.vertices.end(), tower.vertices.begin(), tower.vertices.end());
        for (std::uint32_t index : tower.indices) towers.indices.push_back(base + index);
    }
    MeshData shut = wall;
    shut.occluders.push_back({glm::scale(glm::translate(glm::mat4(1.0f), {-20, 15, -60}), {60, 15, 5})});
    MeshHandle open = renderer().createMesh(wall), closed = renderer().createMesh(shut);
    MeshHandle block = renderer().createMesh(towers);
    MeshHandle ground = renderer().createMesh(mesh::plane({.sizeM = {600, 600}, .segmentsX = 64, .segmentsZ = 64}));
    auto paint = std::make_shared<Material>(Material{.colour = {0.8f, 0.5f, 0.3f, 1}});
    auto asphalt = std::make_shared<Material>(Material{.colour = {0.35f, 0.35f, 0.38f, 1}});
    camera.positionM = {0, 2, 0};
    camera.lookAt({0, 4, -100});
    const auto draw = [&](MeshHandle front) {
        begin();
        renderer().submit(ground, asphalt, glm::mat4(1.0f));
        renderer().submit(front, paint, glm::mat4(1.0f));
        renderer().submit(block, paint, glm::mat4(1.0f));
        return finish();
    };
    const Image everything = draw(open);
    const FrameStats all = renderer().stats();
    const Image culled = draw(closed);
    const FrameStats fewer = renderer().stats();
    EXPECT_EQ(all.partsHidden, 0);
    EXPECT_GT(fewer.partsHidden, 0) << "the towers and the ground behind the wall";
    EXPECT_LT(fewer.triangles, all.triangles);
    EXPECT_GT(fewer.triangles, 2 * 12) << "the wall, the ground before it and the tower past its end still drawn";
    // A part left out wrongly would leave a hole of sky or ground; the parts' order changes, so
    // a pixel or two where two faces meet at the same depth may tip either way.
    EXPECT_LT(differingPixels(everything, culled), 20);
    keepArtefact(culled, std::string("occluded-") + (GetParam() == GlDialect::Es300 ? "es" : "desktop"));
}

TEST_P(GlRendererTest, FineDetailIsLeftOutPastItsDrawDistance) {
    MeshData ledge = mesh::box({.sizeM = {4, 0.05f, 0.05f}});
    ledge.drawDistanceM = 50.0f;
    MeshHandle detail = renderer().createMesh(ledge);
    struct Case {
        const char* name;
        glm::vec3 at;
        int drawn;
    };
    // Measured to the nearest point of the box: the camera stands at the origin.
    const Case cases[] = {{"near", {0, 0, -20}, 1}, {"its near end within reach", {0, 0, -50.02f}, 1},
                          {"wholly past it", {0, 0, -51}, 0}, {"far", {0, 0, -300}, 0}};
    camera.positionM = {0, 0, 0};
    camera.lookAt({0, 0, -10});
    for (const Case& c : cases) {
        begin();
        renderer().submit(detail, nullptr, glm::translate(glm::mat4(1.0f), c.at));
        renderer().endFrame();
        EXPECT_EQ(renderer().stats().meshDrawCalls, c.drawn) << c.name;
    }
    // The boxes of a mesh that is left out from afar shut off nothing: past its distance its faces
    // are not there. Without a distance the same wall hides the box behind it.
    MeshData wall = mesh::box({.sizeM = {4, 4, 0.5f}});
    wall.occluders.push_back({glm::scale(glm::mat4(1.0f), {2, 2, 0.25f})});
    MeshHandle solid = renderer().createMesh(wall);
    wall.drawDistanceM = 50.0f;
    MeshHandle fading = renderer().createMesh(wall);
    MeshHandle behind = renderer().createMesh(mesh::box({.sizeM = {0.5f, 0.5f, 0.5f}}));
    for (const auto& [front, hidden] : {std::pair{solid, 1}, std::pair{fading, 0}}) {
        begin();
        renderer().submit(front, nullptr, glm::translate(glm::mat4(1.0f), {0, 0, -3}));
        renderer().submit(behind, nullptr, glm::translate(glm::mat4(1.0f), {0, 0, -6}));
        renderer().endFrame();
        EXPECT_EQ(renderer().stats().partsHidden, hidden);
    }
}

TEST_P(GlRendererTest, StaleMeshHandlesAreIgnoredWhenSubmitted) {
    MeshHandle box = renderer().createMesh(mesh::box());
    renderer().destroyMesh(box);
    MeshHandle replacement = renderer().createMesh(mesh::plane());
    ASSERT_EQ(replacement.slot, box.slot);
    begin();
    renderer().submit(box, std::make_shared<Material>(), glm::mat4(1.0f));
    renderer().submit(MeshHandle{}, nullptr, glm::mat4(1.0f));
    renderer().endFrame();
    EXPECT_EQ(renderer().stats().meshDrawCalls, 0);
}

// Identical meshes (every copy of a car) share one upload: letting go of one handle must not
// take the picture from the others, and once the last is gone the same content is uploaded
// afresh instead of being handed the deleted names.
TEST_P(GlRendererTest, IdenticalMeshesShareAnUploadThatLastsAsLongAsItsLastHandle) {
    const MeshData boxData = mesh::box({.sizeM = {2, 1, 2}, .centreM = {0, 0.5f, 0}});
    auto paint = std::make_shared<Material>(Material{.colour = {0.9f, 0.3f, 0.1f, 1}});
    const auto drawsTheBox = [&](MeshHandle mesh) {
        begin();
        renderer().submit(mesh, paint, glm::mat4(1.0f));
        Image image = finish();
        const Rgba front = pixel(image, 640, 400);
        return front[0] > front[2] + 30;
    };

    MeshHandle first = renderer().createMesh(boxData);
    MeshHandle second = renderer().createMesh(boxData);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.slot, second.slot);
    renderer().destroyMesh(first);
    EXPECT_FALSE(renderer().isAlive(first));
    EXPECT_TRUE(renderer().isAlive(second));
    EXPECT_TRUE(drawsTheBox(second)) << "the box went with its first handle";

    renderer().destroyMesh(second);
    MeshHandle again = renderer().createMesh(boxData);
    ASSERT_TRUE(again);
    EXPECT_TRUE(drawsTheBox(again)) << "a mesh uploaded after every copy was gone draws nothing";
}

TEST_P(GlRendererTest, ACityOfThreeHundredBuildingsStaysFarUnderThreeHundredCalls) {
    std::vector<MeshHandle> shapes;
    for (int shape = 0; shape < 6; ++shape) {
        float heightM = 6.0f + 5.0f * float(shape);
        MeshData building = mesh::box({.sizeM = {6, heightM, 6}, .centreM = {0, heightM * 0.5f, 0}});
        mesh::bakeGroundOcclusion(building, {.fadeHeightM = 3});
        shapes.push_back(renderer().createMesh(building));
    }
    std::vector<std::shared_ptr<Material>> paints;
    for (int i = 0; i < 4; ++i) {
        paints.push_back(std::make_shared<Material>(Material{.colour = {0.9f - 0.15f * float(i), 0.7f, 0.5f + 0.1f * float(i), 1}}));
    }
    MeshHandle ground = renderer().createMesh(mesh::plane({.sizeM = {600, 600}}));
    auto asphalt = std::make_shared<Material>(Material{.colour = {0.35f, 0.35f, 0.38f, 1}});
    camera.positionM = {0, 30, 40};
    camera.lookAt({0, 0, -60});
    begin();
    renderer().submit(ground, asphalt, glm::mat4(1.0f));
    for (int i = 0; i < 300; ++i) {
        glm::vec3 at{float(i % 20) * 12.0f - 114.0f, 0.0f, -float(i / 20) * 12.0f};
        renderer().submit(shapes[std::size_t(i * 7 % 6)], paints[std::size_t(i % 4)], glm::translate(glm::mat4(1.0f), at));
    }
    Image image = finish();
    keepArtefact(image, std::string("city-") + (GetParam() == GlDialect::Es300 ? "es" : "desktop"));
    EXPECT_EQ(renderer().stats().meshInstances, 301);
    // Shape i%6 and paint i%4 repeat every 12 buildings: 12 groups, and the ground.
    EXPECT_EQ(renderer().stats().meshDrawCalls, 13);
    EXPECT_LT(renderer().drawCalls(), 300);
    EXPECT_GT(distinctColours(image), 100u);
}

TEST_P(GlRendererTest, FogIsMeasuredPerPixelOnALargeGroundQuad) {
    // One quad 600 m wide: its corners are far away although the ground below the camera is not.
    MeshHandle ground = renderer().createMesh(mesh::plane({.sizeM = {600, 600}}));
    auto asphalt = std::make_shared<Material>(Material{.colour = {0.35f, 0.35f, 0.38f, 1}});
    camera.positionM = {0, 30, 40};
    camera.lookAt({0, 0, -60});
    begin();
    renderer().submit(ground, asphalt, glm::mat4(1.0f));
    Image image = finish();
    Rgba below = pixel(image, 640, 650);
    EXPECT_LT(below[2], 160) << show(below) << " is fogged like the horizon";
    EXPECT_LT(std::abs(below[0] - below[2]), 25) << show(below) << " should be grey";
}

INSTANTIATE_TEST_SUITE_P(Dialects, GlRendererTest, ::testing::Values(GlDialect::Desktop330, GlDialect::Es300),
                         [](const ::testing::TestParamInfo<GlDialect>& info) {
                             return info.param == GlDialect::Es300 ? std::string("Es300") : std::string("Desktop330");
                         });

TEST(Graphics, FallsBackToTheNullRendererWithoutGl) {
    Log log;
    std::vector<std::string> lines;
    log.setCapture([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    log.setQuiet(true);
    // SDL's dummy video driver has no GL at all: exactly the situation of a machine without
    // any GL. The hint has to be set before the video subsystem starts, so the window is
    // asked for as a desktop one.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Graphics graphics = Graphics::open({.headless = false}, log);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(graphics.renderer);
    EXPECT_FALSE(graphics.window);
    EXPECT_FALSE(graphics.renderer->drawsPictures());
    Readback readback = graphics.renderer->readPixels();
    EXPECT_FALSE(readback.ok);
    EXPECT_FALSE(readback.error.empty());
    bool warned = false;
    for (const std::string& line : lines) warned = warned || line.find("no GL context") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
