// Frame cost of the renderer under headless offscreen GL (software rendered), and draw calls of
// a city block. Timings call glFinish: a swap alone measures only submission.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// Measures the renderer on an offscreen context: a lit scene with UI, a city block with many
// repeated meshes, a frame with drawing turned off, and reading the picture back. Each benchmark
// makes its own Scene, gives up if that has no drawing renderer, and creates meshes, materials and
// textures before the timed loop. The drawing loops then follow one order: beginFrame, camera and
// lighting, submits, UI quads, endFrame, glFinish. The size given here serves both the opened
// context and each frame, so the two agree.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The log is declared ahead of the graphics opened with it, so it outlives them. Call ready()
// before renderer(), which dereferences the pointer without a check.
struct Scene {
    Log log;
    Graphics graphics;
    PerspectiveCamera camera;
    SceneLighting lighting;

    Scene() {
        log.setQuiet(true);
        graphics = Graphics::open({.widthPx = kWidth, .heightPx = kHeight, .headless = true}, log);
        // About 51 m from the origin, looking down at some 29 degrees.
        camera.positionM = {0, 25, 45};
        camera.lookAt({0, 0, 0});
    }
    bool ready() const { return graphics.renderer && graphics.renderer->drawsPictures(); }
    Renderer& renderer() { return *graphics.renderer; }
};

// The UI of a driving screen: a few panels, buttons, a fill ring and a row of glyph-sized quads.
void drawHud(Renderer& renderer, TextureHandle atlas) {
    // The whole overlay is 32 quads: one panel, six buttons, one ring and 24 glyphs. The glyphs
    // alone use the atlas, so the overlay mixes plain and textured quads.
    renderer.drawQuad({.positionPx = {0, 0}, .sizePx = {kWidth, 90}, .tint = {0, 0, 0, 0.4f}});
    for (int i = 0; i < 6; ++i) {
        renderer.drawQuad({.positionPx = {40.0f + 130.0f * float(i), 600}, .sizePx = {110, 90}, .tint = {1, 1, 1, 0.8f}});
    }
    // A fill of 0.6 covers 216 of the 360 degrees.
    renderer.drawQuad({.positionPx = {1100, 20}, .sizePx = {150, 150}, .tint = {1, 0.8f, 0.2f, 1},
                       .fill = FillMode::Radial360, .fillAmount = 0.6f});
    for (int i = 0; i < 24; ++i) {
        // The atlas is read as eight cells side by side, each 0.125 wide, and glyphs repeat after
        // eight: i = 9 takes u from 0.125 to 0.25.
        float u = float(i % 8) / 8.0f;
        renderer.drawQuad({.positionPx = {30.0f + 22.0f * float(i), 30}, .sizePx = {20, 30}, .texture = atlas,
                           .uv = {u, 0, u + 0.125f, 1}});
    }
}

void BM_LitTrianglesAndOverlay(benchmark::State& state) {
    Scene scene;
    // The return matters as much as the error: going on would dereference a renderer that may be
    // null.
    if (!scene.ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Renderer& renderer = scene.renderer();
    // 100 boxes (1,200 triangles) and 10 wheels of 20 segments (800): 2,000 lit triangles.
    MeshHandle box = renderer.createMesh(mesh::box({.sizeM = {2, 3, 2}}));
    MeshHandle wheel = renderer.createMesh(mesh::cylinder({.radiusM = 1.0f, .lengthM = 0.6f, .segments = 20}));
    auto concrete = std::make_shared<Material>(Material{.colour = {0.7f, 0.7f, 0.75f, 1}});
    auto rubber = std::make_shared<Material>(Material{.colour = {0.1f, 0.1f, 0.1f, 1}});
    // Four bytes a pixel, so the vector's length must stay tied to the 256 x 32 size. With one
    // value throughout, the glyph cells look alike.
    Image atlasPicture{256, 32, std::vector<std::uint8_t>(256 * 32 * 4, 200)};
    TextureHandle atlas = renderer.createTexture(atlasPicture);
    for (auto _ : state) {
        renderer.beginFrame({.widthPx = kWidth, .heightPx = kHeight});
        renderer.setCamera(scene.camera);
        renderer.setLighting(scene.lighting);
        for (int i = 0; i < 100; ++i) {
            // A 10 x 10 grid centred on the origin: i = 37 lands at x = 12.5, z = -7.5. The
            // integer division in i / 10 picks the row and must happen before the cast.
            glm::vec3 at{float(i % 10) * 5.0f - 22.5f, 1.5f, float(i / 10) * 5.0f - 22.5f};
            renderer.submit(box, concrete, glm::translate(glm::mat4(1.0f), at));
        }
        for (int i = 0; i < 10; ++i) {
            // The wheels form a line at z = 28, between the boxes and the camera, raised by their
            // radius of 1 m.
            renderer.submit(wheel, rubber, glm::translate(glm::mat4(1.0f), {float(i) * 4.0f - 18.0f, 1.0f, 28.0f}));
        }
        drawHud(renderer, atlas);
        renderer.endFrame();
        glFinish();
    }
    state.counters["triangles"] = double(renderer.stats().triangles);
    state.counters["drawCalls"] = double(renderer.drawCalls());
}
BENCHMARK(BM_LitTrianglesAndOverlay)->Unit(benchmark::kMillisecond);

// 300 buildings from 6 shapes in 4 paints, a ground, 20 cars with their wheels and some UI.
void BM_CityBlock(benchmark::State& state) {
    Scene scene;
    if (!scene.ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Renderer& renderer = scene.renderer();
    std::vector<MeshHandle> buildings;
    for (int shape = 0; shape < 6; ++shape) {
        // The centre rises by half of what the height gains, which keeps the base at y = 0. Shape
        // 2 is 16 m tall with its centre at 8.
        MeshData building = mesh::box({.sizeM = {6, 8.0f + 4.0f * float(shape), 6}, .centreM = {0, 4.0f + 2.0f * float(shape), 0}});
        // A smaller block sits right on the roof: for shape 2 it spans 16 to 18 m.
        mesh::append(building, mesh::box({.sizeM = {4, 2, 4}, .centreM = {0, 9.0f + 4.0f * float(shape), 0}}));
        // Baked after the append, so the roof block is included.
        mesh::bakeGroundOcclusion(building);
        buildings.push_back(renderer.createMesh(building));
    }
    std::vector<std::shared_ptr<Material>> paints;
    for (int i = 0; i < 4; ++i) {
        paints.push_back(std::make_shared<Material>(Material{.colour = {0.5f + 0.1f * float(i), 0.6f, 0.7f - 0.1f * float(i), 1}}));
    }
    MeshHandle ground = renderer.createMesh(mesh::plane({.sizeM = {400, 400}, .segmentsX = 20, .segmentsZ = 20}));
    auto asphalt = std::make_shared<Material>(Material{.colour = {0.3f, 0.3f, 0.32f, 1}});
    MeshHandle carBody = renderer.createMesh(mesh::box({.sizeM = {1.8f, 1.2f, 4.2f}, .centreM = {0, 0.8f, 0}}));
    MeshHandle carWheel = renderer.createMesh(mesh::cylinder({.radiusM = 0.35f, .lengthM = 0.25f}));
    auto carPaint = std::make_shared<Material>(Material{.colour = {0.8f, 0.1f, 0.1f, 1}});
    auto rubber = std::make_shared<Material>(Material{.colour = {0.1f, 0.1f, 0.1f, 1}});
    TextureHandle atlas = renderer.createTexture({256, 32, std::vector<std::uint8_t>(256 * 32 * 4, 200)});
    int drawCalls = 0;
    for (auto _ : state) {
        renderer.beginFrame({.widthPx = kWidth, .heightPx = kHeight});
        renderer.setCamera(scene.camera);
        renderer.setLighting(scene.lighting);
        renderer.submit(ground, asphalt, glm::mat4(1.0f));
        for (int i = 0; i < 300; ++i) {
            // Twenty columns from x = -114 to 114 and fifteen rows going back from z = 0 to -168.
            glm::vec3 at{float(i % 20) * 12.0f - 114.0f, 0.0f, -float(i / 20) * 12.0f};
            // As 7 leaves 1 when divided by 6, the shape index equals i % 6. Together with i % 4
            // the pattern repeats after 12 buildings, so 12 of the 24 shape and paint pairs occur,
            // 25 times each. With ground, car body and wheel that makes 15 distinct mesh and
            // material pairs in 401 submits, the figures to hold the draw call and instance
            // counters against.
            renderer.submit(buildings[std::size_t(i * 7 % 6)], paints[std::size_t(i % 4)],
                            glm::translate(glm::mat4(1.0f), at));
        }
        for (int car = 0; car < 20; ++car) {
            glm::mat4 at = glm::translate(glm::mat4(1.0f), {float(car) * 6.0f - 57.0f, 0.0f, 6.0f});
            renderer.submit(carBody, carPaint, at);
            for (glm::vec3 wheel : {glm::vec3{-0.9f, 0.35f, 1.4f}, glm::vec3{0.9f, 0.35f, 1.4f},
                                    glm::vec3{-0.9f, 0.35f, -1.4f}, glm::vec3{0.9f, 0.35f, -1.4f}}) {
                // Translating the car's own matrix makes the offset relative to the car. The
                // height of 0.35 equals the wheel radius, so the wheels touch the ground.
                renderer.submit(carWheel, rubber, glm::translate(at, wheel));
            }
        }
        drawHud(renderer, atlas);
        renderer.endFrame();
        glFinish();
        drawCalls = renderer.drawCalls();
    }
    state.counters["drawCalls"] = double(drawCalls);
    state.counters["meshDrawCalls"] = double(renderer.stats().meshDrawCalls);
    state.counters["instances"] = double(renderer.stats().meshInstances);
}
BENCHMARK(BM_CityBlock)->Unit(benchmark::kMillisecond);

// What a headless frame that is not captured costs the renderer: it should be next to nothing.
void BM_SkippedFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Renderer& renderer = scene.renderer();
    MeshHandle box = renderer.createMesh(mesh::box());
    auto material = std::make_shared<Material>();
    for (auto _ : state) {
        // With draw off there is no glFinish in this loop, so the time is that of the calls
        // themselves. The 300 submits and the overlay are still issued, the latter with an empty
        // atlas handle.
        renderer.beginFrame({.widthPx = kWidth, .heightPx = kHeight, .draw = false});
        for (int i = 0; i < 300; ++i) renderer.submit(box, material, glm::mat4(1.0f));
        drawHud(renderer, {});
        renderer.endFrame();
    }
}
BENCHMARK(BM_SkippedFrame)->Unit(benchmark::kMicrosecond);

void BM_Readback(benchmark::State& state) {
    Scene scene;
    if (!scene.ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Renderer& renderer = scene.renderer();
    // One empty frame is completed first to give the readback a picture; the loop then reads that
    // same frame again and again, so no drawing is timed.
    renderer.beginFrame({.widthPx = kWidth, .heightPx = kHeight});
    renderer.endFrame();
    for (auto _ : state) {
        Readback readback = renderer.readPixels();
        // Handing over the pixel pointer keeps the compiler from discarding a result nobody uses.
        benchmark::DoNotOptimize(readback.image.rgba.data());
    }
}
BENCHMARK(BM_Readback)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
