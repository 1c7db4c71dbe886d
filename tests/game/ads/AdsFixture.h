#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/host/AdvertBridge.h"
#include "engine/host/ScriptedAdvertHost.h"
#include "engine/host/SilentAdvertHost.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/ADManager.h"
#include "game/ads/AdsModule.h"
#include "game/shared/PersistentData.h"
#include "tests/support/TestFolder.h"

namespace game::testing {

// The game's content and the advert types over a scripted host, which records what reaches it;
// `answer` speaks for the host. A settings store in the test's own folder when asked for.
class AdsTest : public ::testing::Test {
protected:
    engine::Log log;
    std::vector<std::string> lines;
    testsupport::TestFolder scratch;
    std::filesystem::path folder = scratch.path();
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Runtime> runtime;
    engine::ScriptedAdvertHost* host = nullptr;
    engine::AdvertBridge* bridge = nullptr;

    void SetUp() override {
        log.setQuiet(true);
        log.setCapture([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ADManager::BeginRun();
    }
    void TearDown() override {
        runtime.reset();
        store.reset();
        ADManager::BeginRun();
    }

    // `hostAsksConsent` false puts a host that shows nothing (and asks nothing) behind the bridge.
    engine::Runtime& start(bool hostAsksConsent = true, bool withStore = false) {
        engine::RuntimeConfig config;
        config.contentDir = PARKLINE_CONTENT_DIR;
        config.buildScenes = {"none.json"};
        runtime = std::make_unique<engine::Runtime>(config, log);
        if (withStore) {
            if (!store) store = engine::SettingsStore::open(folder / "settings.db", log);
            runtime->provide(store.get());
        }
        engine::registerUiTypes(runtime->types());
        RegisterAdsModule(*runtime);
        PersistentData::Register(runtime->types());
        std::unique_ptr<engine::AdvertHost> made;
        if (hostAsksConsent) {
            auto scripted = std::make_unique<engine::ScriptedAdvertHost>();
            host = scripted.get();
            made = std::move(scripted);
        } else {
            host = nullptr;
            made = std::make_unique<engine::SilentAdvertHost>();
        }
        bridge = &runtime->addSystem(std::make_unique<engine::AdvertBridge>(std::move(made)));
        runtime->provide(bridge);
        return *runtime;
    }
    // A run whose player has answered the consent question already.
    ADManager& startConsented() {
        start();
        ADManager& front = ADManager::Instance(*runtime);
        front.ConsentToHost(true);
        return front;
    }
    // Every call that reached the host since the consent went to it.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const std::string& call : host->calls())
            if (call.rfind("SetConsent(", 0) != 0) out.push_back(call);
        return out;
    }
    void answer(const std::string& object, const std::string& method, const std::string& argument = "") {
        bridge->deliver(*runtime, engine::HostAnswer{object, method, argument});
    }
    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime->frame(1.0f / 60.0f);
    }
    void seconds(float s) { frame(int(s * 60.0f + 0.5f)); }
};

}  // namespace game::testing
