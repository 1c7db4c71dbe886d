#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/assets/AssetTypes.h"
#include "tests/support/TestFolder.h"

namespace game::testing {

// A runtime over a content folder with the car types registered and a renderer that keeps
// real mesh handles but draws nothing. Warnings are collected instead of printed.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override { open(PARKLINE_CONTENT_DIR); }

    void open(const std::filesystem::path& content) {
        runtime.reset();
        log.setQuiet(true);
        log.setCapture([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
        });
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeConfig{.contentDir = content, .buildScenes = {"none.json"}}, log);
        engine::registerRenderTypes(runtime->types());
        engine::registerVehicleTypes(runtime->types());
        registerAssetTypes(runtime->types());
        render = &runtime->addSystem(std::make_unique<engine::RenderSystem>(renderer));
    }

    void TearDown() override { runtime.reset(); }

    engine::Object* instantiate(const std::string& templatePath) {
        auto source = runtime->assets().loadTemplate(templatePath);
        EXPECT_TRUE(source) << source.error();
        return source ? runtime->instantiate(**source) : nullptr;
    }

    bool warned(const std::string& part) const {
        for (const std::string& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }

    engine::Log log;
    engine::NullRenderer renderer;  // outlives the runtime, whose components hold its handles
    std::unique_ptr<engine::Runtime> runtime;
    engine::RenderSystem* render = nullptr;
    std::vector<std::string> warnings;
};

// A content folder of its own, for damaged files.
class ScratchContent {
public:
    ScratchContent() {
        std::filesystem::create_directories(dir / "cars");
        std::filesystem::create_directories(dir / "templates");
    }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir / relative) << text;
    }
    testsupport::TestFolder folder;
    std::filesystem::path dir = folder.path();

};

}  // namespace game::testing
