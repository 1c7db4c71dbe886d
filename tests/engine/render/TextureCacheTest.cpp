/*
 * Checks that TextureCache loads a picture once per path, and that a path it cannot use gives an
 * empty handle and a single warning. The fixture writes one good and one broken PNG into a scratch
 * folder that serves as the cache's root, and collects log lines in warnings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestFolder.h"

using namespace engine;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "pictures");
        auto png = encodePng(Image{2, 2, std::vector<std::uint8_t>(16, 200)});
        ASSERT_TRUE(png.ok());
        ASSERT_TRUE(writeFileAtomic(folder / "pictures" / "coin.png", png.value()).ok());
        // Starts like a PNG but breaks off, so the file is found and read and only the decoding
        // fails.
        std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
        ASSERT_TRUE(writeFileAtomic(folder / "pictures" / "broken.png", junk).ok());
        log.setQuiet(true);
        // Captured lines arrive even though the log is quiet; the warning count relies on that.
        log.setCapture([this](LogLevel, std::string_view line) { warnings.emplace_back(line); });
    }

    Log log;
    std::vector<std::string> warnings;
    testsupport::TestFolder scratch;
    // Initialised from scratch, so it has to be declared after it.
    std::filesystem::path folder = scratch.path();
    NullRenderer renderer;
};

TEST_F(TextureCacheTest, LoadsAPictureOnceAndHandsOutTheSameTexture) {
    TextureCache cache(renderer, folder, log);
    TextureHandle first = cache.get("pictures/coin.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.get("pictures/coin.png"), first);
    EXPECT_TRUE(warnings.empty());
    cache.clear();
    EXPECT_FALSE(renderer.isAlive(first));
}

TEST_F(TextureCacheTest, BadPathsGiveNoTextureAndOneWarningEach) {
    TextureCache cache(renderer, folder, log);
    // The third names the real picture, but from outside the root.
    const std::string outside = "../" + folder.filename().string() + "/pictures/coin.png";
    // Five paths asked for twice make ten requests but only five warnings, so failures have to be
    // remembered as well.
    const std::string paths[] = {"pictures/missing.png", "pictures/broken.png", outside, "/etc/passwd", ""};
    for (const std::string& path : paths) {
        EXPECT_FALSE(cache.get(path)) << path;
        EXPECT_FALSE(cache.get(path)) << path;  // asked twice, warned once
    }
    EXPECT_EQ(warnings.size(), std::size(paths));
}

}  // namespace
