#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeMesh.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/save/SaveLibrary.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdsModule.h"
#include "game/assets/AssetTypes.h"
#include "game/flow/FlowModule.h"
#include "game/garage/GarageModule.h"
#include "game/garage/SavedRecords.h"
#include "game/menu/MenuModule.h"
#include "game/text/TextModule.h"
#include "tests/support/TestFolder.h"

namespace game::testing {

// The game's real content and types over a settings store in a fresh data directory: what the
// application sets up, minus the window and the script. Records can be stored before the menu
// loads, to start from any saved progress.
class GameTest : public ::testing::Test {
protected:
    testsupport::TestFolder folder;
    std::filesystem::path dataDirectory = folder.path();
    engine::DataDirectory dataFolder;
    engine::Log log;
    std::vector<std::string> warnings;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::SaveLibrary> library;
    std::unique_ptr<SavedRecords> saved;
    std::unique_ptr<engine::Runtime> runtime;
    engine::UiSystem* ui = nullptr;

    void SetUp() override {
        // Empty at every SetUp: a test that starts over with TearDown and SetUp starts from no
        // saved progress, not from what its last round stored.
        std::filesystem::remove_all(dataDirectory);
        std::filesystem::create_directories(dataDirectory);
        log.setQuiet(true);
        log.setCapture([this](engine::LogLevel level, std::string_view text) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(text);
        });
        store = engine::SettingsStore::open(engine::settingsFile(dataDirectory), log);
        ASSERT_TRUE(store);
        library = std::make_unique<engine::SaveLibrary>(*store, dataDirectory.string());
        saved = std::make_unique<SavedRecords>(*store, dataDirectory, log);
        dataFolder.path = dataDirectory;
    }
    void TearDown() override {
        runtime.reset();
        saved.reset();
        library.reset();
        store.reset();
    }

    // Makes the runtime; `withStore` false leaves out the store and the data directory.
    engine::Runtime& makeRuntime(glm::vec2 screenPixels = {1920.0f, 1080.0f}, bool withStore = true) {
        engine::RuntimeConfig config;
        config.contentDir = PARKLINE_CONTENT_DIR;
        config.seed = 3;
        runtime = std::make_unique<engine::Runtime>(config, log);
        if (withStore) {
            runtime->provide(store.get());
            runtime->provide(&dataFolder);
        }
        runtime->addSystem(std::make_unique<engine::Input>());
        ui = &runtime->addSystem(std::make_unique<engine::UiSystem>());
        ui->setScreenSize(screenPixels);
        engine::registerUiTypes(runtime->types());
        // The scenes' cameras and solids, without a renderer: nothing is drawn.
        engine::registerRenderTypes(runtime->types());
        engine::registerShapeMeshType(runtime->types());
        runtime->addSystem(std::make_unique<engine::TweenDriver>());
        engine::AudioSystemDef audio;
        audio.device.backend = engine::AudioBackend::Null;
        runtime->addSystem(std::make_unique<engine::AudioSystem>(*runtime, audio));
        engine::registerAudioTypes(runtime->types());
        RegisterTextModule(*runtime, [](const char*) -> const char* { return nullptr; });
        registerAssetTypes(runtime->types());
        RegisterMenuModule(*runtime);
        RegisterGarageModule(*runtime);
        RegisterFlowModule(*runtime);
        RegisterAdsModule(*runtime);
        return *runtime;
    }
    // The menu scene as the application opens it.
    void startMenu(glm::vec2 screenPixels = {1920.0f, 1080.0f}) {
        makeRuntime(screenPixels);
        const auto loaded = runtime->loadSceneNow(0);
        ASSERT_TRUE(loaded) << loaded.error();
        frame();
    }
    void storeProgress(int unlockedCareer, int unlockedCheckpoint = 1, int coins = 0) {
        GameData data;
        data.unlockedCareer = std::uint8_t(unlockedCareer);
        data.unlockedCheckpoint = std::uint8_t(unlockedCheckpoint);
        data.playerCoin = coins;
        saved->writeGameData(data);
    }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime->frame(1.0f / 60.0f);
    }
    void seconds(float s) { frame(int(s * 60.0f) + 1); }
    engine::Object& object(const std::string& path) {
        engine::Object* o = runtime->findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A real press and release at the widget's centre, then the frame that delivers them.
    void click(const std::string& path) {
        std::string error = ui->clickAt(object(path));
        ASSERT_EQ(error, "") << path;
        frame();
    }
    std::string clickError(const std::string& path) { return ui->clickAt(object(path)); }

    // Main → Play → Career, with the slides finished.
    void openCareerList() {
        click("Canvas/Panels/Main/Play");
        seconds(0.6f);
        click("Canvas/Panels/Play/Modes/Career");
        seconds(0.6f);
    }
};

}  // namespace game::testing
