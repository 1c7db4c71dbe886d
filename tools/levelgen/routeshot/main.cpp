// Pictures of generated levels as a player meets them: the world, the level's template, its
// parked cars and the finish bay, seen from above the bay and from behind the start, with the
// route laid out as small dots. Headless, on SDL's offscreen driver:
//   build/routeshot [output folder] [career levels...]     (default: /tmp/routeshots 1 7 31 44)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"
#include "engine/io/ImageCodec.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeMesh.h"
#include "game/assets/AssetTypes.h"
#include "game/world/WorldTypes.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The order matters, as a level picks its world by (n - 1) % 3: levels 1, 7 and 31 use the first,
// level 44 the second.
const char* const kWorlds[3] = {"downtown", "suburb", "port"};

// False when the capture, the encoding or the write failed. The file is opened only after encoding
// has worked, so a bad picture does not replace an earlier file with an empty one.
bool save(const engine::Readback& picture, const std::filesystem::path& file) {
    if (!picture.ok) return false;
    auto png = engine::encodePng(picture.image, 3);
    if (!png.ok()) return false;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.value().data()), static_cast<std::streamsize>(png.value().size()));
    std::printf("%s\n", file.c_str());
    return static_cast<bool>(out);
}

// Expects an array of at least three numbers; anything after the third is ignored.
glm::vec3 vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // the graphics are opened, because SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path outDir = argc > 1 ? argv[1] : "/tmp/routeshots";
    std::vector<int> numbers;
    // Text that is no number becomes 0 here and is then dropped by the range check in the loop.
    for (int i = 2; i < argc; ++i) numbers.push_back(std::atoi(argv[i]));
    if (numbers.empty()) numbers = {1, 7, 31, 44};
    std::filesystem::create_directories(outDir);
    engine::Log log;
    log.setQuiet(true);
    engine::Graphics graphics = engine::Graphics::open({.widthPx = kWidth, .heightPx = kHeight, .headless = true}, log);
    if (!graphics.renderer || !graphics.renderer->drawsPictures()) {
        std::fprintf(stderr, "routeshot: no offscreen GL context\n");
        return 1;
    }
    const auto data = engine::readJsonFile(std::filesystem::path(PARKLINE_CONTENT_DIR) / "assets/LevelData.json");
    if (!data) {
        std::fprintf(stderr, "routeshot: %s\n", data.error().c_str());
        return 1;
    }
    bool ok = true;
    for (int n : numbers) {
        // Levels are counted from 1. A number outside the list is passed over without a message
        // and does not change the exit code.
        if (n < 1 || n > static_cast<int>((*data)["levels"].size())) continue;
        const nlohmann::json& level = (*data)["levels"][static_cast<std::size_t>(n - 1)];
        // A new runtime for each level, so objects of the level before cannot show up in its
        // pictures. Only the renderer and the log are shared.
        engine::Runtime runtime(engine::RuntimeConfig{.contentDir = PARKLINE_CONTENT_DIR, .buildScenes = {"none.json"}}, log);
        auto& render = runtime.addSystem(std::make_unique<engine::RenderSystem>(*graphics.renderer));
        render.setFrameSize(kWidth, kHeight);
        runtime.addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::registerRenderTypes(runtime.types());
        engine::registerShapeMeshType(runtime.types());
        engine::registerPhysicsTypes(runtime.types());
        game::registerWorldTypes(runtime.types());
        game::registerAssetTypes(runtime.types());
        runtime.beginBatch();
        engine::SceneBuilder builder(runtime, "routeshot");
        // Puts a template at a position, turned about the y axis by a heading in degrees. A
        // template that does not load is left out and the pictures are still taken.
        auto place = [&](const std::string& path, glm::vec3 at, float heading) {
            auto t = runtime.assets().loadTemplate(path);
            if (!t) return;
            const glm::quat turn = engine::Transform::fromEulerDegrees({0.0f, heading, 0.0f});
            runtime.instantiate(**t, at, turn);
        };
        place(std::string("worlds/") + kWorlds[(n - 1) % 3] + "/template.json", glm::vec3(0.0f), 0.0f);
        place(level["levelPrefab"].get<std::string>(), glm::vec3(0.0f), 0.0f);
        place("assets/Finish.json", vec(level["finishPos"]["position"]), level["finishPos"]["rotation"][1].get<float>());
        for (const auto& car : level["levelCars"])
            place((*data)["levelCars"][car["levelCarIndex"].get<std::size_t>()].get<std::string>(), vec(car["pos"]["position"]),
                  car["pos"]["rotation"][1].get<float>());
        // One flat marker for each route point. The point's own height is replaced by 0.06, which
        // keeps the dots just above y = 0 instead of level with it.
        nlohmann::json dots = nlohmann::json::array();
        for (const auto& p : level["route"])
            dots.push_back({{"position", {p[0], 0.06, p[2]}},
                            {"components", nlohmann::json::array({{{"type", "ShapeMesh"}, {"shape", 2}, {"sizeM", {0.35, 0, 0.35}}, {"color", "#00E5FF"}, {"emission", 1.0}}})}});
        builder.buildTemplate({{"name", "Route"}, {"children", dots}}, nullptr);
        runtime.endBatch();
        engine::Object& eye = runtime.createObject("Camera");
        auto& camera = eye.addComponent<engine::Camera>();
        // One frame runs once everything is placed, and both pictures are taken after it with no
        // further frame between them.
        runtime.frame(0.02f);
        const glm::vec3 bay = vec(level["finishPos"]["position"]);
        const glm::vec3 start = vec(level["carPosition"]["position"]);
        const float startHeading = level["carPosition"]["rotation"][1].get<float>();
        const float h = glm::radians(startHeading);
        // Heading 0 faces +z and 90 faces +x, so subtracting forward moves the camera behind the
        // car.
        const glm::vec3 forward{std::sin(h), 0.0f, std::cos(h)};
        // A camera position with its pitch, yaw and roll in degrees. The name becomes part of the
        // file name.
        struct Shot {
            const char* name;
            glm::vec3 at;
            glm::vec3 euler;
        };
        // The bay camera is 38 m up and 22 m back along z; atan(38 / 22) is about 60 degrees, so
        // its pitch puts the bay in the middle of the view. The start camera is 3 m up and 7 m
        // behind the car. Pitched down 10 degrees, it meets the ground about 17 m ahead, some 10 m
        // past the start.
        const Shot shots[] = {
            {"bay", bay + glm::vec3(0.0f, 38.0f, -22.0f), {60.0f, 0.0f, 0.0f}},
            {"start", start - forward * 7.0f + glm::vec3(0.0f, 3.0f, 0.0f), {10.0f, startHeading, 0.0f}},
        };
        for (const Shot& shot : shots) {
            eye.transform().localPosition = shot.at;
            eye.transform().setLocalEulerDegrees(shot.euler);
            camera.nearClipPlane = 0.3f;
            camera.fieldOfView = 60.0f;
            char name[64];
            std::snprintf(name, sizeof name, "career%02d_%s.png", n, shot.name);
            // save stands before the && so that it runs even after an earlier failure; the other
            // way round, one bad picture would stop all later ones.
            ok = save(render.capture(runtime), outDir / name) && ok;
        }
    }
    return ok ? 0 : 1;
}
