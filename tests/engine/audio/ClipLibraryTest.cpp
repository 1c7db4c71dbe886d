/*
 * Checks how a clip library turns names into clips, using WAV files written to a temporary folder.
 * The fixture collects the log lines, so a test can tell a quiet cache hit from a reported failure
 * as well as compare the clips returned.
 */
#include "engine/audio/ClipLibrary.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestClips.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

// scratch_ must stay declared before folder_, which is initialised from its path.
class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.setQuiet(true);
        log_.setCapture([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
    }

    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // when this returns. Missing parent folders are not created.
    void write(const std::string& file, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder_ / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<std::streamsize>(bytes.size()));
    }

    testsupport::TestFolder scratch_;
    std::filesystem::path folder_ = scratch_.path();

    Log log_;
    std::vector<std::string> lines_;
};

TEST_F(ClipLibraryTest, LoadsByNameOnceAndSharesTheClip) {
    write("click.wav", testing::wavBytes(1, 1, 44100, 16, testing::int16Bytes({1, 2, 3})));
    ClipLibrary library(folder_.string());
    const ClipPtr first = library.get("click", log_);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "click");
    // With the file gone, the second get can succeed only from memory, and comparing the pointers
    // shows it is the same clip object.
    std::filesystem::remove(folder_ / "click.wav");
    EXPECT_EQ(library.get("click", log_), first) << "decoded once, shared afterwards";
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ClipLibraryTest, MissingOrDamagedClipsWarnOnce) {
    write("broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    ClipLibrary library(folder_.string());
    // Three rounds over two bad names must leave two lines, not six: a failure is remembered as
    // well as a success.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(library.get("absent", log_));
        EXPECT_FALSE(library.get("broken", log_));
    }
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[0].find("\"absent\""), std::string::npos);
    EXPECT_NE(lines_[1].find("not a RIFF WAVE file"), std::string::npos);
}

TEST_F(ClipLibraryTest, NamesThatCouldLeaveTheFolderAreRefused) {
    std::filesystem::create_directories(folder_ / "inner");
    write("inner/secret.wav", testing::wavBytes(1, 1, 44100, 16, testing::int16Bytes({1})));
    ClipLibrary library((folder_ / "inner" / "sub").string());
    for (const char* name : {"../secret", "..", "", ".hidden", "a/b", "a\\b", "~root", "sp ace", "%2e%2e"}) {
        EXPECT_FALSE(ClipLibrary::isSafeName(name)) << name;
        EXPECT_FALSE(library.get(name, log_)) << name;
    }
    EXPECT_FALSE(ClipLibrary::isSafeName(std::string(200, 'a')));
    // The explicit length keeps the zero byte inside the name. Without it the view would end at
    // "a", a harmless name.
    EXPECT_FALSE(ClipLibrary::isSafeName(std::string_view("a\0b", 3)));
    // Dots, hyphens and underscores are fine within a name; the list above refuses a leading dot.
    for (const char* name : {"engine_hum", "rim-change", "v2.final", "A9"}) EXPECT_TRUE(ClipLibrary::isSafeName(name)) << name;
}

TEST_F(ClipLibraryTest, ClipsAddedInCodeAreFoundByName) {
    ClipLibrary library(folder_.string());
    // The folder holds no beep file, so only the added clip, found under its own name field, can
    // answer.
    library.add(testing::constantClip("beep", 0.1f, 10));
    ASSERT_TRUE(library.get("beep", log_));
    EXPECT_EQ(library.get("beep", log_)->frameCount(), 10u);
}

}  // namespace
}  // namespace engine
