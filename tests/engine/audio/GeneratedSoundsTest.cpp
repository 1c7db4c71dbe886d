/*
 * Guards the sound files kept in the content folder. One test runs the generator program into a
 * temporary folder and compares its output with those files; the others load each listed clip
 * through the library and measure its samples. The table of clips drives them all: its length is
 * the expected number of generated files, and its loop flag decides whether a clip is checked for
 * quiet ends or for a smooth seam.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/ClipLibrary.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(PARKLINE_CONTENT_DIR) / "sounds";

struct Expected {
    const char* name;
    bool loop;
};

// Every clip the game asks for by name.
const Expected kClips[] = {
    {"engine_hum", true},      {"tyre_skid", true},     {"button_click", false},   {"panel_slide", false},
    {"rim_change", false},     {"paint_spray", false},  {"purchase_coins", false}, {"turn_signal", true},
    {"crash", false},          {"success_jingle", false}, {"fail_sting", false},   {"checkpoint_ping", false},
};

// A file that cannot be opened reads as empty, which is why the caller checks that it exists
// first.
std::vector<char> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratedSounds, RegeneratingGivesTheCommittedFilesByteForByte) {
    const testsupport::TestFolder folder;
    const fs::path out = folder / "sounds";
    // Both paths are quoted so that spaces in them survive the shell.
    const std::string command = "\"" + std::string(PARKLINE_BUILD_DIR) + "/synth\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    size_t written = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        ++written;
        const fs::path committed = kSounds / entry.path().filename();
        ASSERT_TRUE(fs::exists(committed)) << committed << " is generated but not committed";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files byte by byte.
        EXPECT_TRUE(readAll(entry.path()) == readAll(committed)) << entry.path().filename() << " differs: run build/synth";
    }
    // The loop sees only files that were generated, so this count catches a generator that wrote
    // fewer or more than the twelve listed.
    EXPECT_EQ(written, std::size(kClips));
}


TEST(GeneratedSounds, EveryClipIsMonoFullRateAudibleAndBelowMinusOneDbfs) {
    Log log;
    ClipLibrary library(kSounds.string());
    // About 0.891 of full scale.
    const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        const ClipPtr clip = library.get(e.name, log);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRateHz, 44100);
        float peak = 0.0f;
        double sum = 0.0;
        for (float s : clip->samples) {
            peak = std::max(peak, std::abs(s));
            sum += static_cast<double>(s) * s;
        }
        EXPECT_LT(peak, ceiling);
        // The factor is 10, not 20, because this is the mean of the squares and no root was taken.
        // The -40 dB floor matches an RMS level of 0.01.
        const double rmsDb = 10.0 * std::log10(sum / static_cast<double>(clip->samples.size()));
        EXPECT_GT(rmsDb, -40.0) << "too quiet to hear over the engine";
        if (!e.loop) {
            // One-shots start and end at rest: no click when they begin or are cut.
            EXPECT_LT(std::abs(clip->samples.front()), 0.01f);
            EXPECT_LT(std::abs(clip->samples.back()), 0.01f);
        }
    }
}

TEST(GeneratedSounds, LoopsMeetAtTheSeamLikeAnyOtherTwoSamples) {
    Log log;
    ClipLibrary library(kSounds.string());
    for (const Expected& e : kClips) {
        if (!e.loop) continue;
        SCOPED_TRACE(e.name);
        const ClipPtr clip = library.get(e.name, log);
        ASSERT_TRUE(clip);
        const std::vector<float>& s = clip->samples;
        std::vector<float> steps;
        // Sizes of the steps between neighbours inside the clip; the step from the last sample
        // back to the first is left out, being the one under test.
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The 99th percentile rather than the maximum, so a few rare jumps in the clip cannot
        // excuse a bad seam. With 44100 samples there are 44099 steps and this picks index 43658.
        const float typicalLargeStep = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), typicalLargeStep) << "the loop clicks at its seam";
    }
}

}  // namespace
}  // namespace engine
