#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "tests/support/TestFolder.h"

namespace engine::testing {

// A component that asks for downloads.
class Requester : public Component {};

// A runtime with an HTTP client, a requesting component and the test's own loopback servers,
// in a folder of this process and test under the build folder.
class NetTest : public ::testing::Test {
protected:
    testsupport::TestFolder scratch;
    std::filesystem::path folder = scratch.path();
    Log log;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<Runtime> runtime;
    HttpClient* http = nullptr;
    Object* object = nullptr;
    Requester* requester = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(folder / "scenes");
        std::ofstream(folder / "scenes/empty.json") << R"({"objects": []})";
        log.setQuiet(true);
        log.setCapture([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) warnings.emplace_back(text);
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
        server = std::make_unique<LoopbackServer>(folder);
        ASSERT_EQ(server->error, "");
        startClient({.extraCaFile = server->certificate});
    }

    void TearDown() override {
        runtime.reset();
        server.reset();
    }


    // A fresh runtime with a client made from `def`, scene 0 (empty) loaded and a requester in it.
    void startClient(HttpClientDef def) {
        runtime.reset();
        RuntimeConfig config;
        config.contentDir = folder;
        config.buildScenes = {"scenes/empty.json"};
        runtime = std::make_unique<Runtime>(config, log);
        http = &runtime->addSystem(std::make_unique<HttpClient>(log, std::move(def)));
        ASSERT_TRUE(runtime->loadSceneNow(0));
        object = &runtime->createObject("Requester");
        requester = &object->addComponent<Requester>();
        warnings.clear();
        errors.clear();
    }

    void frame() { runtime->frame(1.0f / 60.0f); }

    // Runs frames until `done` holds; false when it still does not after `seconds` of wall time
    // (every limit the tests set is far below that) or a frame count that would take longer.
    bool frameUntil(const std::function<bool()>& done, double seconds = 20.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        const int maxFrames = static_cast<int>(seconds * 1000.0);
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (std::chrono::steady_clock::now() > deadline) break;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Runs frames for about `seconds`, for checks that something does not happen.
    void frameFor(double seconds) {
        frameUntil([] { return false; }, seconds);
    }

    // One GET by the requester, to its answer.
    HttpResponse fetch(const std::string& url, const HttpLimits& limits = HttpLimits::document()) {
        auto answer = std::make_shared<std::optional<HttpResponse>>();
        HttpRequestId id = http->get(url, *requester, [answer](const HttpResponse& r) { *answer = r; }, limits);
        if (!frameUntil([&] { return answer->has_value(); })) {
            http->cancel(id);
            ADD_FAILURE() << "no answer from " << url;
            return {};
        }
        return **answer;
    }
};

}  // namespace engine::testing
