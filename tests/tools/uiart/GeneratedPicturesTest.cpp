/*
 * Checks the committed interface pictures against a fresh drawing. Before each test the fixture
 * runs the uiart program into a temporary folder; one test then compares names and decoded pixels
 * with content/ui, the other checks the size and corners of what was drawn.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/ImageCodec.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPictures = fs::path(PARKLINE_CONTENT_DIR) / "ui";

engine::Image load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened gives no bytes and so fails here as a decoding error; the empty
    // image returned lets the test go on to the next picture.
    auto decoded = engine::decodePng(bytes);
    EXPECT_TRUE(decoded.ok()) << path << ": " << decoded.error();
    return decoded.ok() ? decoded.value() : engine::Image{};
}

// A set, because directory iteration has no fixed order.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// v & (v - 1) clears the lowest set bit: 64 & 63 is 0, but 96 & 95 is 64. Zero would pass that
// test, so it is ruled out first.
bool powerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

class GeneratedPictures : public ::testing::Test {
protected:
    testsupport::TestFolder folder;
    // Built from folder, so it must stay declared after it.
    fs::path out = folder / "ui";
    void SetUp() override {
        const std::string command = "\"" + std::string(PARKLINE_BUILD_DIR) + "/uiart\" \"" + out.string() + "\" > /dev/null";
        // A fatal failure in SetUp keeps the test body from running on a folder that was not
        // filled.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};


// Pixels, not bytes: another libpng may compress the same picture differently.
TEST_F(GeneratedPictures, RedrawingGivesTheCommittedPicturesPixelForPixel) {
    EXPECT_EQ(namesIn(out), namesIn(kPictures)) << "content/ui and what build/uiart draws list different files";
    for (const std::string& name : namesIn(out)) {
        // The name comparison above has already reported this picture as missing.
        if (!fs::exists(kPictures / name)) continue;
        engine::Image drawn = load(out / name), committed = load(kPictures / name);
        EXPECT_EQ(drawn.width, committed.width) << name;
        EXPECT_EQ(drawn.height, committed.height) << name;
        EXPECT_TRUE(drawn.rgba == committed.rgba) << name << " differs from what build/uiart draws: run build/uiart";
    }
}

// Textures stay power-of-two sized, and every picture but the full-screen veil leaves its
// corner clear so that it sits on whatever is behind it.
TEST_F(GeneratedPictures, PicturesArePowerOfTwoSizedWithClearCorners) {
    for (const std::string& name : namesIn(out)) {
        engine::Image image = load(out / name);
        // The corner checks below index into the pixels, so an empty image must stop the test.
        ASSERT_FALSE(image.empty()) << name;
        EXPECT_TRUE(powerOfTwo(image.width) && powerOfTwo(image.height) && image.width <= 256 && image.height <= 256)
            << name << " is " << image.width << " x " << image.height;
        if (name == "shade.png") continue;
        // Bytes are RGBA, so index 3 is the first pixel's alpha and the last byte is the last
        // pixel's.
        EXPECT_EQ(image.rgba[3], 0) << name << ": the top-left corner is not transparent";
        EXPECT_EQ(image.rgba.back(), 0) << name << ": the bottom-right corner is not transparent";
    }
}

}  // namespace
