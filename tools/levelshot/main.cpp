// levelshot: the contact sheets of docs/contact, drawn headless by the game's own renderer.
//
//   levelshot [--out DIR] [--content-dir DIR] [--worlds DIR] [--career 1,10,25] [--checkpoint 1,12]
//
// levels_<mode>_<n>.png: the view from the start (the game's own follow camera after the car
// settles) beside a view from above of the bay, or of every checkpoint marker at once.
// garage.png: every car of the catalogue on the garage's floor, under its light and camera.
// worlds.png: the world pictures build/worldshot made, shrunk onto one sheet.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "game/assets/CarModel.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarPaints.h"
#include "game/assets/CarTemplate.h"
#include "game/assets/RimModelData.h"
#include "game/assets/WheelModel.h"
#include "game/shared/GameMode.h"
#include "game/flow/InstantiateManager.h"
#include "game/shared/PersistentData.h"
#include "tools/contentcheck/GameHarness.h"
#include "tools/levelshot/SheetImage.h"

namespace {

constexpr int kShotWidth = 960;
constexpr int kShotHeight = 540;

// The settings of one run. An option that is not given keeps its default, while a given level list
// replaces the default list instead of adding to it.
struct Options {
    std::filesystem::path out = PARKLINE_CONTACT_DIR;
    std::filesystem::path content = PARKLINE_CONTENT_DIR;
    std::filesystem::path worlds = PARKLINE_WORLDS_DIR;
    std::vector<int> career{1, 10, 25, 40, 55};
    std::vector<int> checkpoint{1, 12};
};

// Reads "1,10,25" as three levels. The loop also runs when at equals the length, so an empty item
// is seen as 0 and refused: "", "1," and "1,,2" all fail. After a failure out may hold the items
// read so far.
bool parseList(const char* text, std::vector<int>& out) {
    out.clear();
    std::string list = text;
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        const int n = std::atoi(list.substr(at, comma - at).c_str());
        if (n < 1 || n > 999) return false;
        out.push_back(n);
        at = comma + 1;
    }
    return !out.empty();
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Each option takes a value, so a lone word at the end, such as "--help", fails here and
        // leads to the usage text.
        if (!value) return false;
        ++i;
        if (arg == "--out") options.out = value;
        else if (arg == "--content-dir") options.content = value;
        else if (arg == "--worlds") options.worlds = value;
        else if (arg == "--career") {
            if (!parseList(value, options.career)) return false;
        } else if (arg == "--checkpoint") {
            if (!parseList(value, options.checkpoint)) return false;
        } else return false;
    }
    return true;
}

// SDL unloads the GL driver when its window closes, before a sanitizer's leak check at exit.
void pinGlLibraries() {
    // RTLD_NODELETE keeps a library mapped even after its last close. The results are ignored, as
    // a library that this machine does not have needs no pinning.
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}

// Points the object's +z axis at the target: glm's quatLookAt turns -z towards the direction it is
// given in its default right-handed form, hence the minus sign. The two points must differ, and
// the view must not be exactly vertical, because the up vector would then be parallel to it.
void look(engine::Object& eye, glm::vec3 from, glm::vec3 at) {
    eye.transform().setPosition(from);
    eye.transform().setRotation(glm::quatLookAt(-glm::normalize(at - from), glm::vec3(0, 1, 0)));
}

// Draws the sheets one after another through a single harness. A failure sets ok_ to false for
// good but does not stop the sheets that follow, so one run shows all the problems. The harness
// and the options are held by reference and must outlive this object.
class Shooter {
public:
    Shooter(contentcheck::GameHarness& harness, const Options& options) : harness_(harness), options_(options) {}

    bool ok() const { return ok_; }

    // Takes the current view at a fraction of its size: 2 gives 480 by 270. A failed capture
    // returns a blank tile of that same size, so the caller can lay out its sheet as usual.
    // shrinkBy must be at least 1.
    engine::Image capture(int shrinkBy) {
        engine::RenderSystem* render = harness_.runtime().service<engine::RenderSystem>();
        engine::Readback picture = render->capture(harness_.runtime());
        if (!picture.ok) {
            std::fprintf(stderr, "levelshot: %s\n", picture.error.c_str());
            ok_ = false;
            return levelshot::blankSheet(kShotWidth / shrinkBy, kShotHeight / shrinkBy);
        }
        return levelshot::shrink(picture.image, shrinkBy);
    }

    void save(const engine::Image& image, const std::string& name) {
        std::string error;
        if (!levelshot::writePng(image, options_.out / name, error)) {
            std::fprintf(stderr, "levelshot: %s\n", error.c_str());
            ok_ = false;
            return;
        }
        std::printf("%s\n", (options_.out / name).c_str());
    }

    // The driving scene of a level, as the menu opens it, after the car has settled.
    bool open(game::GameMode::GameType mode, int level) {
        engine::Runtime& runtime = harness_.runtime();
        // The record has to exist before a level can be opened, which is why main draws the garage
        // first.
        game::PersistentData* record = game::PersistentData::instance.get();
        if (!record) return false;
        game::GameMode::gameType = mode;
        // Mode and level are set before the scene is loaded, as they are its input. The mode not
        // in use gets -1, so a number from an earlier level does not linger.
        record->selectedCareerLevel = mode == game::GameMode::GameType::Career ? level : -1;
        record->selectedCheckpointLevel = mode == game::GameMode::GameType::Checkpoint ? level : -1;
        if (!runtime.loadSceneNow(1)) return false;
        // These frames give the car time to settle and the follow camera time to reach it.
        for (int i = 0; i < 90; ++i) harness_.frame();
        return game::InstantiateManager::instance.get() != nullptr;
    }

    // Makes the sheet of one level, n counting from 1. The start view is taken first, because the
    // second view moves the same camera away.
    void level(game::GameMode::GameType mode, int n) {
        const bool career = mode == game::GameMode::GameType::Career;
        if (!open(mode, n)) {
            std::fprintf(stderr, "levelshot: %s level %d does not open\n", career ? "career" : "checkpoint", n);
            ok_ = false;
            return;
        }
        game::InstantiateManager& setUp = *game::InstantiateManager::instance.get();
        const int count = career ? int(setUp.levelData ? setUp.levelData->levels.size() : 0)
                                 : int(setUp.checkpointData ? setUp.checkpointData->cpLevels.size() : 0);
        // A level beyond the end of the data is only reported and does not count as a failure. The
        // check comes after opening the scene, since the level data is reached through it.
        if (n > count) {
            std::printf("levelshot: %s level %d is not made yet (%d levels)\n", career ? "career" : "checkpoint", n, count);
            return;
        }
        // Two half-size views side by side: 960 by 270, with the second starting at x = 480.
        engine::Image sheet = levelshot::blankSheet(kShotWidth, kShotHeight / 2);
        levelshot::paste(sheet, capture(2), 0, 0);

        engine::Runtime& runtime = harness_.runtime();
        engine::Camera* camera = engine::RenderSystem::activeCamera(runtime);
        if (!camera) {
            ok_ = false;
            return;
        }
        engine::SceneLighting& light = runtime.service<engine::RenderSystem>()->lighting();
        // A copy, because light refers to the render system's own settings. They are put back
        // after the capture, so the thinned fog does not carry over into later pictures.
        const engine::SceneLighting kept = light;
        if (career) {
            const glm::vec3 forward = setUp.finishRot * glm::vec3(0, 0, 1);
            // From 13 m behind the bay and 15 m up, so the bay is seen along the direction it
            // faces.
            look(camera->object(), setUp.finishPos - forward * 13.0f + glm::vec3(0, 15, 0), setUp.finishPos);
        } else {
            const auto& level = setUp.checkpointData->cpLevels[std::size_t(n - 1)];
            // Every marker at once, for the picture: the game shows one at a time.
            for (std::size_t i = 1; i < level.cpPositions.size(); ++i)
                runtime.instantiate(*setUp.checkpointData->cpIconPrefab, level.cpPositions[i].position,
                                    glm::quat(1, 0, 0, 0));
            // The box starts from the car's position, so the start is in the picture along with
            // the markers.
            glm::vec3 lo = setUp.carPos, hi = setUp.carPos;
            for (const auto& p : level.cpPositions) {
                lo = glm::min(lo, p.position);
                hi = glm::max(hi, p.position);
            }
            const glm::vec3 centre = (lo + hi) * 0.5f;
            // The larger side of the box, but at least 30 m so that a small course is not seen
            // from too close. Markers spread over 80 by 50 m give a reach of 80: the camera is 88
            // m up and 16 m back. That step back also keeps the view off the vertical, which look
            // cannot handle.
            const float reach = std::max(30.0f, std::max(hi.x - lo.x, hi.z - lo.z));
            look(camera->object(), centre + glm::vec3(0, reach * 1.1f, -reach * 0.2f), centre);
            // Moves the fog far beyond the camera's distance, or a wide course would fade when
            // seen from this height.
            light.fogStartM = 900.0f;
            light.fogEndM = 2000.0f;
        }
        levelshot::paste(sheet, capture(2), kShotWidth / 2, 0);
        light = kept;
        char name[64];
        std::snprintf(name, sizeof name, "level_%s_%02d.png", career ? "career" : "checkpoint", n);
        save(sheet, name);
    }

    // Every car on the garage's floor, seen by the garage's camera in its light, each in a
    // paint and rim of the showroom's in turn.
    void garage() {
        engine::Runtime& runtime = harness_.runtime();
        if (!runtime.loadSceneNow(0)) {
            ok_ = false;
            return;
        }
        // One frame runs before the scene is searched and its car's place is read.
        harness_.frame();
        engine::Object* shown = runtime.findByPath("Showroom/Car");
        if (!shown) {
            std::fprintf(stderr, "levelshot: the menu scene has no Showroom/Car\n");
            ok_ = false;
            return;
        }
        // The place and heading of the car on show are read before it is hidden, and each car of
        // the catalogue then stands in its stead.
        const glm::vec3 spot = shown->transform().position();
        const glm::quat turn = shown->transform().rotation();
        shown->setActive(false);
        // Optional: without the paints the cars keep the colour of their template.
        auto paints = runtime.assets().load<game::CarPaints>("cars/Paints.json");
        // The middle of the garage's view, where the car stands, at full size.
        constexpr int kColumns = 4;
        // 432 by 243 pixels, cut out of the full picture and not shrunk.
        const int tileW = kShotWidth * 9 / 20, tileH = kShotHeight * 9 / 20;
        // Adding kColumns - 1 rounds the rows up: 10 cars in 4 columns need 13 / 4 = 3 rows.
        engine::Image sheet = levelshot::blankSheet(kColumns * tileW, (game::kCarCount + kColumns - 1) / kColumns * tileH);
        for (int i = 0; i < game::kCarCount; ++i) {
            auto source = runtime.assets().loadTemplate(game::carTemplatePath(i));
            const std::string error = source.error();
            engine::Object* car = source ? runtime.instantiate(**source, spot, turn) : nullptr;
            auto* model = car ? car->getComponent<game::CarModel>() : nullptr;
            if (!model) {
                std::fprintf(stderr, "levelshot: %s: %s\n", game::carTemplatePath(i).c_str(), error.c_str());
                ok_ = false;
                continue;
            }
            // Lifts the car until the bottom of its wheels is at y = 0, whatever the height of the
            // spot. With a wheel centre at -0.2 and a radius of 0.3 the lift is 0.5.
            const float lift = -(model->layout().wheelCentresM[0].y - model->model->safeShape().wheelRadiusM);
            car->transform().setPosition({spot.x, lift, spot.z});
            if (paints) {
                // The remainder starts the paints over when there are more cars than paints; the
                // rims below do the same.
                const engine::Color c = paints->color(i % game::kPaintCount);
                model->bodyMaterial()->colour = {c.r, c.g, c.b, 1.0f};
            }
            for (auto* wheel : car->getComponentsInChildren<game::WheelModel>()) wheel->SetRim(i % game::kRimCount);
            const engine::Image view = capture(1);
            engine::Image tile = levelshot::blankSheet(tileW, tileH);
            // Negative offsets crop the view: columns from 264 and rows from 178. An even vertical
            // crop would start at row 148, so the window sits 30 rows lower in the picture.
            levelshot::paste(tile, view, -(kShotWidth - tileW) / 2, -(kShotHeight - tileH) * 3 / 5);
            levelshot::paste(sheet, tile, (i % kColumns) * tileW, (i / kColumns) * tileH);
            // The car goes before the next one is put on the same spot, with a frame run in
            // between.
            runtime.destroy(*car);
            harness_.frame();
        }
        shown->setActive(true);
        save(sheet, "garage.png");
    }

    // The pictures build/worldshot made, a row per world.
    void worlds() {
        // A row may hold fewer than three names; its remaining cells stay blank. More than three
        // would be cut off, because the sheet is three tiles wide.
        const std::vector<std::vector<std::string>> rows{{"downtown_top", "downtown_street", "downtown_junction"},
                                                         {"suburb_top", "suburb_street", "suburb_junction"},
                                                         {"port_top", "port_street", "port_quay"},
                                                         {"drift_top", "drift_start"},
                                                         {"free_top", "free_start0", "free_start4"}};
        constexpr int kShrink = 4;
        // Tiles of 320 by 180, so five rows make a sheet of 960 by 900.
        const int tileW = 1280 / kShrink, tileH = 720 / kShrink;
        engine::Image sheet = levelshot::blankSheet(3 * tileW, int(rows.size()) * tileH);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                engine::Image picture;
                std::string error;
                if (!levelshot::readPng(options_.worlds / (rows[r][c] + ".png"), picture, error)) {
                    std::fprintf(stderr, "levelshot: %s\n", error.c_str());
                    ok_ = false;
                    // A picture that cannot be read leaves its cell blank, and the sheet is still
                    // saved.
                    continue;
                }
                // The factor comes from the picture's real width: 1280 / 320 = 4. One 2560 wide is
                // shrunk by 8 and fits the tile as well.
                levelshot::paste(sheet, levelshot::shrink(picture, picture.width / tileW), int(c) * tileW, int(r) * tileH);
            }
        }
        save(sheet, "worlds.png");
    }

private:
    contentcheck::GameHarness& harness_;
    const Options& options_;
    bool ok_ = true;
};

}  // namespace

// Exits with 2 for bad arguments, 1 when there is no renderer or a sheet failed, and 0 otherwise.
int main(int argc, char** argv) {
    // First of all, so the libraries are pinned before the graphics are opened and closed.
    pinGlLibraries();
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: levelshot [--out DIR] [--content-dir DIR] [--worlds DIR] [--career 1,10] [--checkpoint 1,12]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::create_directories(options.out);
    engine::Log log;
    engine::Graphics graphics = engine::Graphics::open({.widthPx = kShotWidth, .heightPx = kShotHeight, .headless = true}, log);
    if (!graphics.renderer || !graphics.renderer->drawsPictures()) {
        std::fprintf(stderr, "levelshot: no offscreen GL context\n");
        return 1;
    }
    bool ok = true;
    {
        // The harness works with a plain pointer to the renderer, so it lives in a block of its
        // own and is gone before graphics is destroyed.
        contentcheck::GameHarness harness(options.content, graphics.renderer.get());
        harness.runtime().service<engine::RenderSystem>()->setFrameSize(kShotWidth, kShotHeight);
        Shooter shooter(harness, options);
        shooter.worlds();
        shooter.garage();  // also opens the menu, whose record the levels need
        for (int n : options.career) shooter.level(game::GameMode::GameType::Career, n);
        for (int n : options.checkpoint) shooter.level(game::GameMode::GameType::Checkpoint, n);
        ok = shooter.ok();
        // Warnings are printed but leave the exit code alone.
        for (const std::string& w : harness.takeWarnings()) std::fprintf(stderr, "levelshot: warning: %s\n", w.c_str());
    }
    // The mode is static and outlives the harness; this undoes what the last level set.
    game::GameMode::gameType = game::GameMode::GameType::Career;
    return ok ? 0 : 1;
}
