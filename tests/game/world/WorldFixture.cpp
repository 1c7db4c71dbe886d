/*
 * Sets up the runtime that the world tests share: quiet logging with warnings collected, physics,
 * an optional renderer and the registered types. Tests call load to get an asset and build to turn
 * it into a scene that is ready for ray casts.
 */
#include "WorldFixture.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Object.h"
#include "engine/render/RenderSystem.h"
#include "game/world/WorldBuilder.h"
#include "game/world/WorldTypes.h"

namespace worldtest {

WorldRuntime::WorldRuntime(bool withRenderer) {
    // Capture is set before the runtime exists, so warnings given while it starts are collected
    // too.
    log.setQuiet(true);
    log.setCapture([this](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info) warnings.emplace_back(line);
    });
    runtime = std::make_unique<engine::Runtime>(
        engine::RuntimeConfig{.contentDir = PARKLINE_CONTENT_DIR, .buildScenes = {"none.json"}}, log);
    if (withRenderer) runtime->addSystem(std::make_unique<engine::RenderSystem>(renderer));
    physics = &runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
    engine::registerRenderTypes(runtime->types());
    engine::registerPhysicsTypes(runtime->types());
    game::registerWorldTypes(runtime->types());
}

// The runtime goes first, while the log, the warnings list and the renderer it uses are still
// alive.
WorldRuntime::~WorldRuntime() { runtime.reset(); }

std::shared_ptr<game::WorldAsset> WorldRuntime::load(const std::string& path) {
    return runtime->assets().load<game::WorldAsset>(path);
}

engine::Object& WorldRuntime::build(std::shared_ptr<game::WorldAsset> world) {
    runtime->beginBatch();
    engine::Object& holder = runtime->createObject("World");
    holder.addComponent<game::WorldBuilder>().world = std::move(world);
    runtime->endBatch();
    // Lets tests cast rays right after building, without running a frame first.
    physics->flush();
    return holder;
}

// Gives a null JSON value when the file cannot be read; contains() is then false, so a test can
// fail with a clear message.
nlohmann::json readLanes(const game::WorldAsset& world) {
    auto document = engine::readJsonFile(std::filesystem::path(PARKLINE_CONTENT_DIR) / world.lanes);
    return document ? *document : nlohmann::json();
}

}  // namespace worldtest
