// The runtime's scene loading: by build index, at once, at the end of the frame or over
// several frames.
#include "engine/core/JsonFile.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"

namespace engine {

void Runtime::loadScene(int buildIndex) { pendingScene_ = buildIndex; }

std::shared_ptr<SceneLoad> Runtime::loadSceneAsync(int buildIndex) {
    asyncLoad_ = std::make_shared<SceneLoad>();
    asyncLoad_->buildIndex = buildIndex;
    asyncLoadFrames_ = 0;
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        asyncLoad_->failed = true;
        log_.error("cannot load scene " + std::to_string(buildIndex) + ": no such build index");
    }
    return asyncLoad_;
}

void Runtime::advanceAsyncLoad() {
    if (!asyncLoad_) return;
    std::shared_ptr<SceneLoad> load = asyncLoad_;
    if (load->failed) {
        asyncLoad_.reset();
        return;
    }
    // The file is read and checked on the first frame; the rest of the frames let a progress
    // bar be seen moving. The switch itself happens in one go at the end.
    ++asyncLoadFrames_;
    if (asyncLoadFrames_ == 1) {
        Result<Json> document = readJsonFile(config_.contentDir / config_.buildScenes[load->buildIndex]);
        if (!document) {
            log_.error("cannot load scene " + std::to_string(load->buildIndex) + ": " + document.error());
            load->failed = true;
            asyncLoad_.reset();
            return;
        }
        asyncDocument_ = std::move(document.value());
    }
    static constexpr int kFrames = 4;
    if (asyncLoadFrames_ < kFrames) {
        load->progress = 0.9f * static_cast<float>(asyncLoadFrames_) / static_cast<float>(kFrames - 1);
        return;
    }
    asyncLoad_.reset();
    replaceScene(load->buildIndex, *asyncDocument_, config_.buildScenes[load->buildIndex]);
    asyncDocument_.reset();
    load->progress = 1.0f;
    load->isDone = true;
}

Result<> Runtime::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        std::string error = "no scene with build index " + std::to_string(buildIndex);
        log_.error("cannot load scene: " + error);
        return fail(error);
    }
    Result<Json> document = readJsonFile(config_.contentDir / config_.buildScenes[buildIndex]);
    if (!document) {
        log_.error("cannot load scene " + std::to_string(buildIndex) + ": " + document.error());
        return fail(document.error());
    }
    return replaceScene(buildIndex, *document, config_.buildScenes[buildIndex]);
}

Result<> Runtime::loadSceneFile(const std::filesystem::path& file, int buildIndex) {
    Result<Json> document = readJsonFile(file);
    if (!document) {
        log_.error("cannot load scene: " + document.error());
        return fail(document.error());
    }
    return replaceScene(buildIndex, *document, file.string());
}

Result<> Runtime::replaceScene(int buildIndex, const Json& document, const std::string& file) {
    unloadScenes();
    activeScene_ = buildIndex;
    SceneBuilder builder(*this, file);
    Result<> built = builder.buildScene(document);
    if (!built) {
        log_.error("cannot load scene " + file + ": " + built.error());
        return built;
    }
    freedMemoryFrames_ = 2;
    return built;
}

void Runtime::unloadScenes() {
    for (auto& object : objects_) {
        if (!object->destroyed_ && !object->keptAcrossLoads() && !object->parent()) markDestroyed(*object);
    }
    finishDestruction();
    for (auto& system : systems_) system->sceneUnloaded(*this);
    // Physics time left over from the old world is not owed to the new one; without this a
    // scene's first step falls at a different moment depending on what ran before it.
    physicsAccumulator_ = 0.0;
}

}  // namespace engine
