// Renders every world headless, from above and from the street, into PNG files:
//   build/worldshot [output folder]      (default: docs/worlds of the source tree)
// Uses SDL's offscreen driver, so it runs on machines with no display or GPU.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ImageCodec.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "game/world/WorldBuilder.h"
#include "game/world/WorldTypes.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One camera view. The name becomes part of the file name, and the position is in world metres.
struct Shot {
    std::string name;
    glm::vec3 positionM;
    glm::vec3 eulerDegrees;
    float nearM = 0.3f;
    float fovDegrees = 60.0f;
};

struct WorldShots {
    std::string world;
    std::vector<Shot> shots;
};

// Writes one capture as a PNG. Returns false if the capture failed, the encoding failed or the
// stream reports an error, so the caller can carry on and still remember the failure.
bool save(const engine::Readback& picture, const std::filesystem::path& file) {
    if (!picture.ok) {
        std::fprintf(stderr, "worldshot: %s: %s\n", file.c_str(), picture.error.c_str());
        return false;
    }
    auto png = engine::encodePng(picture.image, 6);
    if (!png.ok()) return false;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.value().data()), static_cast<std::streamsize>(png.value().size()));
    std::printf("%s\n", file.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a value already set in the environment, so another video driver can be
    // chosen from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path outDir = argc > 1 ? argv[1] : PARKLINE_DOCS_DIR;
    std::filesystem::create_directories(outDir);
    engine::Log log;
    engine::Graphics graphics = engine::Graphics::open({.widthPx = kWidth, .heightPx = kHeight, .headless = true}, log);
    if (!graphics.renderer || !graphics.renderer->drawsPictures()) {
        std::fprintf(stderr, "worldshot: no offscreen GL context\n");
        return 1;
    }
    // The shots named after starts stand 8 m behind the start and look the same way: the drift car
    // is at z = 163 facing 180, its camera at z = 171. These numbers are copied by hand, so they
    // must follow any change to the spawns or layouts.
    const std::vector<WorldShots> plan{
        {"downtown", {{"top", {0, 420, -330}, {52, 0, 0}, 5.0f}, {"street", {3, 1.6f, -100}, {4, 0, 0}},
                      {"junction", {-20, 14, -28}, {22, 45, 0}}}},
        {"suburb", {{"top", {0, 380, -330}, {50, 0, 0}, 5.0f}, {"street", {32, 1.6f, -100}, {4, 0, 0}},
                    {"junction", {14, 14, 24}, {24, 45, 0}}}},
        {"port", {{"top", {0, 380, -290}, {46, 0, 0}, 5.0f}, {"street", {2, 1.6f, -30}, {4, 0, 0}},
                  {"quay", {-60, 16, -40}, {12, 150, 0}}}},
        {"drift", {{"top", {-135, 260, -60}, {56, 0, 0}, 5.0f}, {"start", {-138, 1.6f, 171}, {6, 180, 0}}}},
        {"free", {{"top", {90, 420, -180}, {52, 0, 0}, 5.0f}, {"start0", {-102, 1.6f, 30}, {4, -90, 0}},
                  {"start4", {72, 1.6f, 163}, {4, 180, 0}}}},
    };
    bool ok = true;
    for (const WorldShots& entry : plan) {
        // Each world gets a fresh runtime, so nothing built for one shows up in the next. The
        // graphics and the log are shared by all.
        engine::Runtime runtime(engine::RuntimeConfig{.contentDir = PARKLINE_CONTENT_DIR, .buildScenes = {"none.json"}}, log);
        auto& render = runtime.addSystem(std::make_unique<engine::RenderSystem>(*graphics.renderer));
        render.setFrameSize(kWidth, kHeight);
        runtime.addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::registerRenderTypes(runtime.types());
        engine::registerPhysicsTypes(runtime.types());
        game::registerWorldTypes(runtime.types());
        auto world = runtime.assets().load<game::WorldAsset>("worlds/" + entry.world + "/world.json");
        // A world that cannot be loaded is skipped; the others are still rendered, but the exit
        // code becomes 1.
        if (!world) {
            std::fprintf(stderr, "worldshot: cannot load %s\n", entry.world.c_str());
            ok = false;
            continue;
        }
        // In one batch, so the builder wakes with its world already set.
        runtime.beginBatch();
        engine::Object& holder = runtime.createObject("World");
        holder.addComponent<game::WorldBuilder>().world = world;
        runtime.endBatch();
        engine::Object& eye = runtime.createObject("Camera");
        auto& camera = eye.addComponent<engine::Camera>();
        // Runs one frame before the first capture. After that the shots only move the camera and
        // change its lens and the fog.
        runtime.frame(0.02f);
        for (const Shot& shot : entry.shots) {
            eye.transform().localPosition = shot.positionM;
            eye.transform().setLocalEulerDegrees(shot.eulerDegrees);
            camera.nearClipPlane = shot.nearM;
            camera.fieldOfView = shot.fovDegrees;
            // The game's fog would hide a whole city seen from this far up.
            const bool aerial = shot.positionM.y > 100.0f;
            // Set for every shot, because the lighting is shared and the values of an aerial view
            // would otherwise carry over to the street views.
            render.lighting().fogStartM = aerial ? 900.0f : 80.0f;
            render.lighting().fogEndM = aerial ? 2000.0f : 400.0f;
            // save stands on the left of && so that it still runs after an earlier failure; the
            // other way round, one bad picture would stop all later ones from being written.
            ok = save(render.capture(runtime), outDir / (entry.world + "_" + shot.name + ".png")) && ok;
            std::printf("  draw calls %d, triangles %d\n", graphics.renderer->stats().drawCalls, graphics.renderer->stats().triangles);
        }
    }
    return ok ? 0 : 1;
}
