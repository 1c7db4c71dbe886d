#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/ImageCodec.h"
#include "engine/io/LinkOpener.h"
#include "engine/net/HttpClient.h"
#include "game/ads/CrossPromotion.h"
#include "game/ads/Gift.h"
#include "game/shared/LinkFromWeb.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {

// The real menu scene with an HTTP client whose online base is the test's own loopback server:
// the scene's document addresses keep their paths and land on it, where each test puts the
// files it serves (`serve`). Links are recorded instead of opened.
class OnlineTest : public GameTest {
protected:
    // A second folder of the test's own: the loopback server's files stay out of the data folder.
    testsupport::TestFolder serverScratch;
    std::filesystem::path serverFolder = serverScratch.path();
    std::unique_ptr<engine::testing::LoopbackServer> server;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    std::vector<std::string> opened;
    std::unique_ptr<engine::LinkOpener> links;
    engine::HttpClient* http = nullptr;

    static constexpr const char* kLinksPath = "online/links.json";
    static constexpr const char* kPromotionPath = "online/crosspromotion.json";

    void SetUp() override {
        GameTest::SetUp();
        log.setCapture([this](engine::LogLevel level, std::string_view text) {
            lines.emplace_back(level, std::string(text));
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(text);
        });
        std::filesystem::remove_all(serverFolder);
        std::filesystem::create_directories(serverFolder / "site" / "online");
        server = std::make_unique<engine::testing::LoopbackServer>(serverFolder);
        ASSERT_EQ(server->error, "");
        links = std::make_unique<engine::LinkOpener>(log, [this](const std::string& address) {
            opened.push_back(address);
            return std::string();
        });
        BeginRun();
    }
    void TearDown() override {
        GameTest::TearDown();
        server.reset();
        BeginRun();
    }
    // What the application does once per run: the run-wide values start again.
    static void BeginRun() {
        Gift::BeginRun();
        CrossPromotion::BeginRun();
        LinkFromWeb::BeginRun();
    }

    // The menu scene, with the network (or without any: no HTTP client at all). `beforeStart`
    // runs after the scene is built and before its first frame, when the components have not
    // started yet (to point a download elsewhere, say).
    void startOnline(bool network = true, const std::function<void()>& beforeStart = {}) {
        makeRuntime();
        runtime->provide(links.get());
        http = nullptr;
        if (network) {
            engine::HttpClientDef def;
            def.onlineBase = server->http("");
            // As --ca-file does for a player's own mirror: documents may name https pictures.
            def.extraCaFile = server->certificate;
            http = &runtime->addSystem(std::make_unique<engine::HttpClient>(log, def));
        }
        const auto loaded = runtime->loadSceneNow(0);
        ASSERT_TRUE(loaded) << loaded.error();
        if (beforeStart) beforeStart();
        frame();
    }
    // Leaves the menu and comes back to a new one in the same run (a level played in between).
    void revisitMenu(const std::function<void()>& beforeStart = {}) {
        const auto loaded = runtime->loadSceneNow(0);
        ASSERT_TRUE(loaded) << loaded.error();
        if (beforeStart) beforeStart();
        frame();
    }

    void serve(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories((serverFolder / "site" / path).parent_path());
        std::ofstream(serverFolder / "site" / path, std::ios::binary) << bytes;
    }
    void serve(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        serve(path, std::string(bytes.begin(), bytes.end()));
    }
    // The address of a file of the site, as a document names it.
    std::string address(const std::string& path) const { return server->http("/" + path); }

    // How often the server was asked for `path` ("/online/links.json").
    int requestsFor(const std::string& path) const {
        std::ifstream log(serverFolder / "requests.log");
        int count = 0;
        for (std::string line; std::getline(log, line);) count += line == path;
        return count;
    }

    // Frames until `done` holds; false when it still does not after `seconds` of wall time or
    // the frames that would take. Every answer the tests wait for comes within a few seconds.
    bool frameUntil(const std::function<bool()>& done, double seconds = 15.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        const int maxFrames = static_cast<int>(seconds * 1000.0);
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (std::chrono::steady_clock::now() > deadline) break;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Frames until no download is waiting any more.
    bool settle(double seconds = 15.0) {
        return frameUntil([this] { return !http || http->pendingCount() == 0; }, seconds);
    }
    bool logged(const std::string& line) const {
        for (const auto& [level, text] : lines) {
            if (text == line) return true;
        }
        return false;
    }
    bool loggedAt(engine::LogLevel wanted, const std::string& line) const {
        for (const auto& [level, text] : lines) {
            if (level == wanted && text == line) return true;
        }
        return false;
    }

    // Every setting of the store with its value, as text.
    std::map<std::string, std::string> settings() const {
        std::map<std::string, std::string> all;
        for (const std::string& key : store->keysWithPrefix("")) {
            all[key] = store->getString(key, "") + "|" + std::to_string(store->getInt(key, -7)) + "|" +
                       std::to_string(store->getFloat(key, -7.0f));
        }
        return all;
    }

    // A made-up promotion picture: a sunset gradient with a band across it.
    static std::vector<std::uint8_t> picturePng(int width = 64, int height = 32) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                const bool band = y > height / 2 && y < height * 3 / 4;
                p[0] = std::uint8_t(band ? 30 : 255 - y * 100 / height);
                p[1] = std::uint8_t(band ? 40 : 120 + x * 100 / width);
                p[2] = std::uint8_t(band ? 60 : 80);
                p[3] = 255;
            }
        }
        return *engine::encodePng(image);
    }
};

}  // namespace game::testing
