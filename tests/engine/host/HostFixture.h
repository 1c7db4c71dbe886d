/*
 * Gives the host tests a fresh runtime, a content folder to write files into, and two lists to
 * check: warnings from the log and answers heard by the game. A test adds its host through
 * addBridge, creates the objects that take answers, makes its calls and then steps frames by hand.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/AdvertBridge.h"
#include "tests/support/TestFolder.h"

namespace engine::testing {

// Takes the hosts' answers: records "Object.method(argument)".
class Answerer : public Component {
public:
    // One list for all answerers, pointing at the running test's own. It must be set before an
    // answer arrives, as the methods write through it unchecked.
    static inline std::vector<std::string>* heard = nullptr;
    void Watched(const std::string& text) { heard->push_back(name() + ".Watched(" + text + ")"); }
    void Ping() { heard->push_back(name() + ".Ping"); }
};

// A runtime whose content folder is the test's own, under the build folder.
class HostTest : public ::testing::Test {
protected:
    testsupport::TestFolder folder;
    std::filesystem::path content = folder.path();
    Log log;
    std::vector<std::string> warnings;
    std::vector<std::string> heard;
    // Declared last and so destroyed first, because it uses the log, whose capture writes into
    // warnings.
    std::unique_ptr<Runtime> runtime;

    void SetUp() override {
        // Empty at every SetUp: a case that starts over gets a content folder of its own.
        std::filesystem::remove_all(content);
        std::filesystem::create_directories(content);
        log.setQuiet(true);
        log.setCapture([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) warnings.emplace_back(text);
        });
        RuntimeConfig config;
        config.contentDir = content;
        config.buildScenes = {"none.json"};
        runtime = std::make_unique<Runtime>(config, log);
        // Watched takes text and is registered as a message, Ping takes none and is an operation;
        // the bridge delivers to the first kind.
        runtime->types().component<Answerer>("Answerer").message("Watched", &Answerer::Watched).operation("Ping", &Answerer::Ping);
        Answerer::heard = &heard;
    }
    void TearDown() override {
        runtime.reset();
        Answerer::heard = nullptr;
    }
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((content / relative).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the caller reads it.
        std::ofstream(content / relative) << text;
    }
    AdvertBridge& addBridge(std::unique_ptr<AdvertHost> host) {
        AdvertBridge& bridge = runtime->addSystem(std::make_unique<AdvertBridge>(std::move(host)));
        runtime->provide(&bridge);
        return bridge;
    }
    Answerer& answerer(const std::string& name) { return runtime->createObject(name).addComponent<Answerer>(); }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime->frame(1.0f / 60.0f);
    }
};

}  // namespace engine::testing
