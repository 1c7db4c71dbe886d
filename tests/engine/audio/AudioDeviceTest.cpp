/*
 * Tests the audio device over three kinds of output. The null backend moves only when update() is
 * called, so timing and play records can be checked exactly. Unknown driver names exercise the
 * fallback to SDL's silent driver, both at once and through a background open. SDL's disk driver
 * writes the mix to a file, whose samples are then measured to show that a played clip is audible
 * and a paused one is not.
 */
#include "engine/audio/AudioDevice.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "TestClips.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

using testing::constantClip;
using testing::sineClip;

// Keeps log output off the console and collects it for the checks. The capture callback holds this
// object's address, so it must stay where it was built; declare it before the device that logs to
// it, so that it is destroyed after it.
class QuietLog {
public:
    QuietLog() {
        log.setQuiet(true);
        log.setCapture([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    bool saw(std::string_view part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    Log log;
    std::vector<std::string> lines;
};

TEST(AudioDevice, NullBackendRecordsEveryPlayWithItsSettingsAndTime) {
    QuietLog q;
    AudioDevice device({.backend = AudioBackend::Null}, q.log);
    EXPECT_EQ(device.backend(), AudioBackend::Null);
    EXPECT_EQ(device.driverName(), "null");
    const ClipPtr hum = constantClip("engine_hum", 0.1f, 44100);
    const ClipPtr tick = constantClip("signal_tick", 0.1f, 4410);
    const VoiceId voice = device.play(hum, {.volume = 0.8f, .pitch = 1.5f, .loop = true});
    // Moves the null device's clock, which is why the second record below is stamped 0.25 and the
    // first 0.
    device.update(0.25);
    device.playOneShot(tick, 0.5f);
    ASSERT_EQ(device.played().size(), 2u);
    const PlayRecord& first = device.played()[0];
    EXPECT_EQ(first.clip, "engine_hum");
    EXPECT_FLOAT_EQ(first.volume, 0.8f);
    EXPECT_FLOAT_EQ(first.pitch, 1.5f);
    EXPECT_TRUE(first.loop);
    EXPECT_FALSE(first.oneShot);
    EXPECT_DOUBLE_EQ(first.timeSeconds, 0.0);
    const PlayRecord& second = device.played()[1];
    EXPECT_EQ(second.clip, "signal_tick");
    EXPECT_TRUE(second.oneShot);
    EXPECT_FALSE(second.loop);
    EXPECT_DOUBLE_EQ(second.timeSeconds, 0.25);
    EXPECT_TRUE(device.isPlaying(voice));
    EXPECT_TRUE(q.lines.empty()) << "the null backend opens nothing, so has nothing to complain about";
}

TEST(AudioDevice, NullBackendLetsSoundsEndOnTimeAndPauseHoldsThem) {
    QuietLog q;
    AudioDevice device({.backend = AudioBackend::Null}, q.log);
    const VoiceId click = device.play(constantClip("click", 0.1f, 4410));  // 0.1 s
    device.pause();
    // Half a second of updates, five times the clip's length, so a pause that let time reach the
    // voice would end it here.
    for (int i = 0; i < 30; ++i) device.update(1.0 / 60.0);
    EXPECT_TRUE(device.isPlaying(click)) << "paused sounds do not run out";
    device.resume();
    // 5/60 s is about 0.083 s, just short of the clip's 0.1 s; the two further updates below make
    // 7/60, about 0.117 s, and end it.
    for (int i = 0; i < 5; ++i) device.update(1.0 / 60.0);
    EXPECT_TRUE(device.isPlaying(click));
    for (int i = 0; i < 2; ++i) device.update(1.0 / 60.0);
    EXPECT_FALSE(device.isPlaying(click));
    // The device's clock ran on through the pause: 30 + 5 + 2 updates.
    EXPECT_NEAR(device.timeSeconds(), 37.0 / 60.0, 1e-9);
}

TEST(AudioDevice, RecordsAreBoundedOldestFirstOut) {
    QuietLog q;
    AudioDevice device({.backend = AudioBackend::Null, .maxRecords = 3}, q.log);
    // The insert puts a "c" before the number, giving clips c0 to c4. With room for three records,
    // c0 and c1 are pushed out and c2 is the oldest left.
    for (int i = 0; i < 5; ++i) device.playOneShot(constantClip(std::to_string(i).insert(0, 1, 'c'), 0.1f, 10));
    ASSERT_EQ(device.played().size(), 3u);
    EXPECT_EQ(device.played().front().clip, "c2");
    device.playOneShot(nullptr);
    EXPECT_EQ(device.played().back().clip, "c4") << "nothing to play, nothing recorded";
}

TEST(AudioDevice, AnUnusableDriverFallsBackToTheSilentOne) {
    QuietLog q;
    AudioDevice device({.driver = "no_such_driver"}, q.log);
    // The silent driver is still one of SDL's, so the backend does not turn into Null; only the
    // driver name shows the fallback.
    EXPECT_EQ(device.backend(), AudioBackend::Sdl);
    EXPECT_EQ(device.driverName(), "dummy");
    EXPECT_TRUE(q.saw("using the silent driver"));
    // Looping, so the clip cannot run out before the check.
    const VoiceId v = device.play(constantClip("x", 0.1f, 441000), {.loop = true});
    EXPECT_TRUE(device.isPlaying(v));
    device.setListenerVolume(0.3f);
    EXPECT_FLOAT_EQ(device.listenerVolume(), 0.3f);
}

TEST(AudioDevice, TheDefaultDeviceAlwaysOpensSomething) {
    QuietLog q;
    AudioDevice device({}, q.log);
    EXPECT_EQ(device.backend(), AudioBackend::Sdl) << "a machine without a sound card gets the silent driver";
    EXPECT_FALSE(device.driverName().empty());
    // Which driver opens depends on the machine, so the expected line is built from the name the
    // device itself reports.
    EXPECT_TRUE(q.saw("audio: " + device.driverName() + " at "));
}

TEST(AudioDevice, ABackgroundOpenKeepsEveryCallWorkingAndEndsOnADevice) {
    QuietLog q;
    AudioDevice device({.driver = "no_such_driver", .openInBackground = true}, q.log);
    // Before the first update nothing has been tried: the calls work as on the null backend.
    const VoiceId click = device.play(constantClip("click", 0.1f, 4410));  // 0.1 s
    EXPECT_TRUE(device.isPlaying(click));
    EXPECT_EQ(device.played().size(), 1u);
    for (int i = 0; i < 9; ++i) device.update(1.0 / 60.0);
    EXPECT_NEAR(device.timeSeconds(), 9.0 / 60.0, 1e-9);
    // The open falls back as a foreground one does, and says so on the caller's thread.
    EXPECT_EQ(device.driverName(), "dummy");
    EXPECT_EQ(device.backend(), AudioBackend::Sdl);
    EXPECT_TRUE(q.saw("using the silent driver"));
    EXPECT_TRUE(q.saw("audio: dummy at 44100 Hz, 2 channels")) << "at the asked rate";
    // Playing has to work after the switch as well as before it.
    const VoiceId hum = device.play(constantClip("hum", 0.1f, 441000), {.loop = true});
    EXPECT_TRUE(device.isPlaying(hum));
}

TEST(AudioDevice, ABackgroundOpenThatNeverStartedEndsCleanly) {
    QuietLog q;
    { AudioDevice device({.openInBackground = true}, q.log); }
    // The inner block has already destroyed the device, so this also covers whatever its
    // destructor might log.
    EXPECT_TRUE(q.lines.empty()) << "nothing was opened, so nothing was said";
}

// SDL's disk driver writes the real mix to a file: proof that a played clip reaches the
// output as sound, not just as a record.
class DiskOutput : public ::testing::Test {
protected:
    // The disk driver takes its settings from the environment when a device is opened, so they
    // must be in place before a test constructs its AudioDevice.
    void SetUp() override {
        path_ = folder_ / "mix.raw";
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        // A short delay per buffer: the file fills faster than real time.
        setenv("SDL_DISKAUDIODELAY", "2", 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process; left set, these would carry over to later
        // tests.
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }


    // Runs the device until the file holds at least `bytes`, then returns its 16-bit samples.
    std::vector<int16_t> capture(AudioDevice& device, size_t bytes) {
        // Limits the wait, so that a driver that stops writing leads to a short capture and a
        // failed check, not a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::error_code ec;
        while (std::filesystem::file_size(path_, ec) < bytes && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        (void)device;
        std::ifstream in(path_, std::ios::binary);
        std::vector<int16_t> samples(bytes / 2);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(bytes));
        // Keeps only what was really read, in whole samples: 1001 bytes would give 500. Without it
        // the missing tail would be zeros and pass for silence.
        samples.resize(static_cast<size_t>(in.gcount()) / 2);
        return samples;
    }

    // Root mean square of the samples from index from onward, or 0 when none are left, which
    // avoids dividing by zero.
    static double rms(const std::vector<int16_t>& s, size_t from) {
        double sum = 0.0;
        // Summed as double, because one square can reach about 2^30 and a few of them would
        // overflow an int.
        for (size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
        return s.size() > from ? std::sqrt(sum / static_cast<double>(s.size() - from)) : 0.0;
    }

    testsupport::TestFolder folder_;
    std::filesystem::path path_;
};

TEST_F(DiskOutput, APlayedClipProducesNonSilentSamples) {
    QuietLog q;
    AudioDevice device({.driver = "disk", .bufferFrames = 512}, q.log);
    ASSERT_EQ(device.driverName(), "disk");
    device.play(sineClip("hum", 440.0f, 44100, 0.5f), {.volume = 1.0f, .loop = true});
    const std::vector<int16_t> samples = capture(device, 44100 * 4);  // one second, stereo
    // Buffers mixed before the play arrived are silent; how many depends on the scheduler.
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0) ++first;
    // The capture holds 88200 samples, two per frame. Sound must start in its first half, which
    // also leaves at least half a second to measure.
    ASSERT_LT(first + 44100, samples.size()) << "no sound within the first half second";
    const double level = rms(std::vector<int16_t>(samples.begin() + static_cast<long>(first), samples.end()), 0);
    // A sine's RMS is its peak divided by the square root of two: 0.5 * 32767 / 1.414 is about
    // 11585. The tolerance is roughly five percent.
    EXPECT_NEAR(level, 0.5 * 32767 / std::sqrt(2.0), 600.0);
}

TEST_F(DiskOutput, ThePausedListenerIsSilent) {
    QuietLog q;
    AudioDevice device({.driver = "disk", .bufferFrames = 512}, q.log);
    ASSERT_EQ(device.driverName(), "disk");
    // Paused before the clip starts, so no buffer can be mixed with sound in between.
    device.pause();
    device.play(sineClip("hum", 440.0f, 44100, 0.5f), {.loop = true});
    // A quarter of a second: 44100 bytes, or 22050 samples.
    const std::vector<int16_t> samples = capture(device, 44100 * 4 / 4);
    // rms() of an empty capture is 0 as well, so without this check a file that was never filled
    // would pass as silence.
    ASSERT_GT(samples.size(), 1000u);
    EXPECT_EQ(rms(samples, 0), 0.0);
}

}  // namespace
}  // namespace engine
