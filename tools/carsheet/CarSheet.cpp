// carsheet: every car and rim on one contact sheet, drawn by the game's own renderer headless.
//
//   carsheet OUT.png [--content DIR] [--tile WxH] [--templates DIR] [--only 0,5,17] [--view outside|rear|driver|bonnet]
//
// --templates writes the 17 car templates (DIR/CarNN.json) from the parameter files first, so
// a template's tuning and sockets always follow its car's shape.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/assets/AssetTypes.h"
#include "game/assets/CarModel.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarPaints.h"
#include "game/assets/CarTemplate.h"
#include "game/assets/RimModelData.h"
#include "game/assets/WheelGenerator.h"
#include "game/assets/WheelModel.h"

namespace {

// parse overwrites only the fields whose option is given; the others keep these defaults. An empty
// templates path means that no templates are written.
struct Options {
    std::string output;
    std::filesystem::path content = PARKLINE_CONTENT_DIR;
    std::filesystem::path templates;
    int tileWidth = 400;
    int tileHeight = 250;
    std::string view = "outside";  // or from the car's own camera points: "driver", "bonnet"
    std::vector<int> only;  // tiles to draw (cars 0..16, then rims); empty draws them all
};

bool wanted(const Options& options, int tile) {
    return options.only.empty() || std::find(options.only.begin(), options.only.end(), tile) != options.only.end();
}

// Returns false for an unknown option, a missing value or a value out of range, and when no output
// path was given; main then prints the usage and exits with 2. The options may be partly filled by
// then and must not be used.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on as it reads, so the loop does not take the value for another argument. Gives
        // null when the option is the last argument.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--content") {
            const char* v = next();
            if (!v) return false;
            options.content = v;
        } else if (arg == "--templates") {
            const char* v = next();
            if (!v) return false;
            options.templates = v;
        } else if (arg == "--view") {
            const char* v = next();
            if (!v) return false;
            options.view = v;
            if (options.view != "outside" && options.view != "rear" && options.view != "driver" && options.view != "bonnet")
                return false;
        } else if (arg == "--only") {
            const char* v = next();
            if (!v) return false;
            std::string list = v;
            // Cuts the list at its commas: for "0,5,17" at goes 0, 2, 4 and then past the end. A
            // comma at the very end adds no tile.
            for (std::size_t at = 0; at < list.size();) {
                std::size_t comma = list.find(',', at);
                if (comma == std::string::npos) comma = list.size();
                int tile = std::atoi(list.substr(at, comma - at).c_str());
                if (tile < 0 || tile > 64) return false;
                options.only.push_back(tile);
                at = comma + 1;
            }
        } else if (arg == "--tile") {
            const char* v = next();
            // Both numbers have to be read: "400x250" gives 2, while "400" gives 1 and is refused.
            if (!v || std::sscanf(v, "%dx%d", &options.tileWidth, &options.tileHeight) != 2) return false;
            if (options.tileWidth < 32 || options.tileHeight < 32 || options.tileWidth > 2048 || options.tileHeight > 2048)
                return false;
        } else if (!arg.empty() && arg[0] != '-' && options.output.empty()) {
            // The first argument without a dash is the output. A second one finds output already
            // set and falls through to the refusal below.
            options.output = arg;
        } else {
            return false;
        }
    }
    return !options.output.empty();
}

// Copies a tile into the sheet with its top-left pixel at (x0, y0), four bytes a pixel. The tile
// must fit inside the sheet from there, as nothing is clipped.
void blit(engine::Image& sheet, const engine::Image& tile, int x0, int y0) {
    for (int y = 0; y < tile.height; ++y) {
        for (int x = 0; x < tile.width; ++x) {
            const std::size_t from = (std::size_t(y) * tile.width + x) * 4;
            const std::size_t to = (std::size_t(y0 + y) * sheet.width + (x0 + x)) * 4;
            for (int c = 0; c < 4; ++c) sheet.rgba[to + c] = tile.rgba[from + c];
        }
    }
}

// Turns each car's parameter file into a template document. It stops at the first file it cannot
// read or write, and the templates written before that stay in the folder.
bool writeTemplates(engine::Runtime& runtime, const std::filesystem::path& dir, engine::Log& log) {
    std::filesystem::create_directories(dir);
    for (int i = 0; i < game::kCarCount; ++i) {
        auto data = runtime.assets().load<game::CarModelData>(game::carModelPath(i));
        if (!data) {
            log.error("carsheet: cannot read " + game::carModelPath(i));
            return false;
        }
        const auto document = game::carTemplate(i, data->safeShape());
        // Only the file name of the game's template path is used, so the files lie directly in
        // dir.
        const std::filesystem::path file = dir / std::filesystem::path(game::carTemplatePath(i)).filename();
        std::ofstream out(file);
        out << document.dump(1) << "\n";
        // A stream that failed to open also ignores the write, so this one test covers both
        // failures.
        if (!out) {
            log.error("carsheet: cannot write " + file.string());
            return false;
        }
    }
    log.info("carsheet: wrote " + std::to_string(game::kCarCount) + " templates into " + dir.string());
    return true;
}

// SDL unloads the GL driver when the window closes, before a sanitizer's leak check runs at exit;
// what the driver keeps in its own globals would then be reported as ours. Keeping the
// libraries mapped lets the check see that memory as reachable.
void pinGlLibraries() {
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // RTLD_NODELETE keeps the library mapped even after its last handle is closed. A library
        // that this machine lacks just gives null, which is ignored.
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}

}  // namespace

int main(int argc, char** argv) {
    pinGlLibraries();
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: carsheet OUT.png [--content DIR] [--tile WxH] [--templates DIR] [--only 0,5,17] [--view outside|rear|driver|bonnet]\n");
        return 2;
    }
    // The 0 means do not overwrite, so a driver already set in the environment wins. It has to be
    // set before the graphics open, because SDL reads it when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log log;
    // The window is one tile in size; the sheet is put together in memory from one capture after
    // another.
    engine::Graphics graphics =
        engine::Graphics::open({.widthPx = options.tileWidth, .heightPx = options.tileHeight, .headless = true}, log);
    if (!graphics.renderer->drawsPictures()) {
        log.error("carsheet: no offscreen GL context");
        return 1;
    }
    // Shared with the shoot lambda below. Once it is nonzero both drawing loops end and no sheet
    // is written.
    int status = 0;
    {
        // Declared after graphics and closed with this block, so the render system, which holds a
        // reference to the renderer, is gone before the renderer is.
        engine::Runtime runtime({.contentDir = options.content, .buildScenes = {"none.json"}}, log);
        // Types are registered before the first asset is loaded, which may already happen in
        // writeTemplates just below.
        engine::registerRenderTypes(runtime.types());
        engine::registerVehicleTypes(runtime.types());
        game::registerAssetTypes(runtime.types());
        // Done before the cars are drawn: if the folder is the one the content's templates are
        // read from, the sheet shows the new files.
        if (!options.templates.empty() && !writeTemplates(runtime, options.templates, log)) return 1;

        auto& render = runtime.addSystem(std::make_unique<engine::RenderSystem>(*graphics.renderer));
        // Must match the tile size, since blit places each captured picture in a cell of exactly
        // that size.
        render.setFrameSize(options.tileWidth, options.tileHeight);
        render.lighting().sunDirection = {-0.5f, -1.0f, -0.35f};
        render.lighting().fogStartM = 60.0f;

        engine::Object& floor = runtime.createObject("Floor");
        auto& floorRenderer = floor.addComponent<engine::MeshRenderer>();
        floorRenderer.mesh = graphics.renderer->createMesh(engine::mesh::plane({.sizeM = {80.0f, 80.0f}}));
        floorRenderer.material = std::make_shared<engine::Material>(engine::Material{.colour = {0.55f, 0.56f, 0.57f, 1.0f}});
        engine::Object& cameraObject = runtime.createObject("Camera");
        auto& camera = cameraObject.addComponent<engine::Camera>();
        camera.fieldOfView = 34.0f;
        camera.nearClipPlane = 0.1f;

        // May be null; the cars then keep the colour their template gives them.
        auto paints = runtime.assets().load<game::CarPaints>("cars/Paints.json");
        // A full sheet is five tiles wide. A selection is at most three wide, and narrower when
        // fewer tiles were asked for, so that no column stays empty.
        const int columns = options.only.empty() ? 5 : std::min<int>(3, int(options.only.size()));
        const int tiles = options.only.empty() ? game::kCarCount + game::kRimCount : int(options.only.size());
        int drawn = 0;
        // Rounds up, so that a last row that is only partly filled still counts: 22 tiles in 5
        // columns give (22 + 4) / 5 = 5 rows.
        const int rows = (tiles + columns - 1) / columns;
        engine::Image sheet;
        sheet.width = columns * options.tileWidth;
        sheet.height = rows * options.tileHeight;
        // Every byte 255 is opaque white, which is what a cell shows until a tile is copied into
        // it.
        sheet.rgba.assign(std::size_t(sheet.width) * sheet.height * 4, 255);

        // Captures the scene as it stands and puts it in the next free cell. Cells fill in drawing
        // order, not in the order of --only: "17,5" shows tile 5 first, because the loops run
        // upwards.
        auto shoot = [&](int) {
            const int tile = drawn++;
            engine::Readback picture = render.capture(runtime);
            if (!picture.ok) {
                log.error("carsheet: " + picture.error);
                status = 1;
                return;
            }
            // With five columns of 400 x 250 tiles, the eighth picture has tile = 7, so column 2
            // and row 1, and starts at (800, 250).
            blit(sheet, picture.image, (tile % columns) * options.tileWidth, (tile / columns) * options.tileHeight);
        };
        auto look = [&](glm::vec3 eye, glm::vec3 target) {
            cameraObject.transform().localPosition = eye;
            // quatLookAt turns the local -Z axis to the direction it is given. Passing the reverse
            // makes +Z face the target, as this camera needs. The eye must differ from the target
            // and not be straight above or below it.
            cameraObject.transform().localRotation = glm::quatLookAt(-glm::normalize(target - eye), glm::vec3(0, 1, 0));
        };

        for (int i = 0; i < game::kCarCount && status == 0; ++i) {
            if (!wanted(options, i)) continue;
            auto source = runtime.assets().loadTemplate(game::carTemplatePath(i));
            if (!source) {
                log.error("carsheet: " + source.error());
                status = 1;
                break;
            }
            engine::Object* car = runtime.instantiate(**source);
            // One null check on model covers both a template that gave no object and an object
            // without the component.
            auto* model = car ? car->getComponent<game::CarModel>() : nullptr;
            if (!model) {
                log.error("carsheet: template " + game::carTemplatePath(i) + " has no CarModel");
                status = 1;
                break;
            }
            // Adds up the body's parts only; the wheels are not in this count.
            const game::CarMeshes& meshes = model->model->meshes();
            std::size_t triangles = 0;
            for (const engine::MeshData* part : {&meshes.body, &meshes.glass, &meshes.trim, &meshes.chrome, &meshes.headLights,
                                                 &meshes.brakeLights, &meshes.signalLeft, &meshes.signalRight,
                                                 &meshes.interior, &meshes.steeringWheel})
                triangles += part->triangleCount();
            log.info("carsheet: " + game::carModelPath(i) + " (" + model->model->safeShape().bodyStyle + "): " +
                     std::to_string(triangles) + " triangles in the body's parts");
            const game::CarLayout& layout = model->layout();
            // The wheel centre's height less the radius is the lowest point of the wheel. Moving
            // the car by the opposite amount puts the tyres on the floor at y = 0: with a centre
            // at 0.30 and a radius of 0.34 the car rises by 0.04.
            car->transform().localPosition = {0.0f, -(layout.wheelCentresM[0].y - model->model->safeShape().wheelRadiusM), 0.0f};
            if (paints) {
                // Paints and, below, rims are dealt out by car number and start again when they
                // run out, so a car looks the same whichever tiles were chosen.
                engine::Color c = paints->color((i + 3) % game::kPaintCount);
                model->bodyMaterial()->colour = {c.r, c.g, c.b, 1.0f};
            }
            for (auto* wheel : car->getComponentsInChildren<game::WheelModel>()) wheel->SetRim(i % game::kRimCount);
            const auto& shape = model->model->safeShape();
            // The camera's distance grows with the car's length, so cars fill their tiles about
            // equally. The lower limit keeps it from coming too close to a very short car: at 3.6
            // the eye is at (3.42, 1.98, 3.78).
            const float size = std::max(shape.lengthM, 3.6f);
            camera.fieldOfView = 34.0f;
            // The outside view is set up first for every car; the other views then replace it.
            look({size * 0.95f, size * 0.55f, size * 1.05f}, {0.0f, shape.roofHeightM * 0.38f, -0.1f});
            if (options.view == "rear") {
                // Both the x and z of the eye change sign, which puts the camera at the opposite
                // corner of the car.
                look({-size * 0.95f, size * 0.5f, -size * 1.05f}, {0.0f, shape.roofHeightM * 0.38f, 0.1f});
            } else if (options.view != "outside") {
                engine::Object* point = options.view == "driver" ? model->interiorCameraPoint() : model->bonnetCameraPoint();
                // Read only after the car has been set on the floor, so that the point has moved
                // with it. The camera has no parent, so the point's position and rotation can be
                // used as its local ones.
                cameraObject.transform().localPosition = point->transform().position();
                cameraObject.transform().localRotation = point->transform().rotation();
                camera.fieldOfView = 60.0f;
            }
            shoot(i);
            // The cars all stand on the same spot, so the old one is destroyed and a frame of no
            // length is run before the next is made.
            runtime.destroy(*car);
            runtime.frame(0.0f);
        }

        for (int r = 0; r < game::kRimCount && status == 0; ++r) {
            // Rim tiles are numbered on from the cars, so rim 0 is tile kCarCount.
            if (!wanted(options, game::kCarCount + r)) continue;
            engine::Object& holder = runtime.createObject("Rim" + std::to_string(r));
            // With the radius of 0.34 set below, the wheel hangs 2 cm clear of the floor.
            holder.transform().localPosition = {0.0f, 0.36f, 0.0f};
            auto& wheel = holder.addComponent<game::WheelModel>();
            wheel.radiusM = 0.34f;
            wheel.widthM = 0.24f;
            wheel.SetRim(r);
            // Comes after the radius, width and rim are set, so that the wheel is built from them.
            wheel.Rebuild();
            {
                // Loaded only for the log line; if it cannot be read, that line is left out. The
                // wheel is generated with the same radius and width as the one shown, so the count
                // belongs to it.
                auto rim = runtime.assets().load<game::RimModelData>(game::rimPath(r));
                if (rim)
                    log.info("carsheet: " + game::rimPath(r) + " (" + rim->safeRim().name + "): " +
                             std::to_string(game::generateWheel(rim->safeRim(), {0.34f, 0.24f}).triangleCount()) +
                             " triangles a wheel");
            }
            // Looks at the hub, which is at the holder's height.
            look({1.05f, 0.55f, 0.45f}, {0.0f, 0.36f, 0.0f});
            shoot(game::kCarCount + r);
            runtime.destroy(holder);
            runtime.frame(0.0f);
        }

        // The output is opened only when every tile was drawn and the sheet encoded, so a run that
        // fails earlier leaves an existing picture as it was.
        if (status == 0) {
            auto png = engine::encodePng(sheet, 9);
            if (!png.ok()) {
                log.error("carsheet: cannot encode the sheet");
                status = 1;
            } else {
                std::ofstream out(options.output, std::ios::binary);
                out.write(reinterpret_cast<const char*>(png.value().data()), std::streamsize(png.value().size()));
                // Covers a path that could not be opened as well as a write that failed.
                if (!out) {
                    log.error("carsheet: cannot write " + options.output);
                    status = 1;
                } else {
                    log.info("carsheet: wrote " + options.output);
                }
            }
        }
    }
    // 0 when the sheet was written, 1 when drawing, encoding or writing failed.
    return status;
}
