/*
 * Tests the sound components inside a running Runtime: calls on an AudioSource or AudioListener go
 * through the AudioSystem to its device, where the play records and the count of playing voices
 * can be read back. The device uses the null backend, so sound advances only as frames are run and
 * a clip's end can be placed to within a frame or two. The last test runs without an AudioSystem,
 * where the same calls must be accepted and do nothing.
 */
#include "engine/audio/AudioSource.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TestClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

// Fifty frames make one second, the length of the clip "second". The frame counts below are chosen
// around that.
constexpr float kFrame = 0.02f;

// A runtime over the real content (so the generated clips are there) with a null device.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.setQuiet(true);
        // Keeps warnings and anything more serious, so a test can require that none were given or
        // count them.
        log_.setCapture([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) warnings_.emplace_back(line);
        });
        runtime_ = std::make_unique<Runtime>(RuntimeConfig{.contentDir = PARKLINE_CONTENT_DIR, .buildScenes = {"none.json"}}, log_);
        // Scene files name components by type, so the audio types must be registered before such a
        // file is loaded.
        registerAudioTypes(runtime_->types());
        // The runtime takes ownership of the system; audio_ only points at it and is valid as long
        // as runtime_ is.
        audio_ = &runtime_->addSystem(std::make_unique<AudioSystem>(
            *runtime_, AudioSystemDef{.device = {.backend = AudioBackend::Null}}));
        // One second of a constant level: long enough to see where a voice is by when it ends.
        audio_->clips().add(testing::constantClip("second", 0.1f, 44100));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->frame(kFrame);
    }
    const std::deque<PlayRecord>& played() { return audio_->device().played(); }

    // Declared before runtime_, which logs to it, so that it is destroyed after it.
    Log log_;
    std::vector<std::string> warnings_;
    std::unique_ptr<Runtime> runtime_;
    AudioSystem* audio_ = nullptr;
};

TEST_F(AudioSourceTest, PlayOnStartLoopsTheNamedClipWithItsSettings) {
    auto& source = runtime_->createObject("Car").addComponent<AudioSource>();
    source.setClip("engine_hum");
    source.playOnStart = true;
    source.setLoop(true);
    source.setVolume(0.4f);
    source.setPitch(1.2f);
    // Setting playOnStart starts nothing by itself; the clip begins with the first frame.
    EXPECT_TRUE(played().empty());
    frames(1);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clip, "engine_hum");
    EXPECT_TRUE(played()[0].loop);
    EXPECT_FALSE(played()[0].oneShot);
    EXPECT_FLOAT_EQ(played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(played()[0].pitch, 1.2f);
    frames(200);  // four seconds of a one-second loop
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(AudioSourceTest, PitchActsOnTheSoundAlreadyPlaying) {
    auto& source = runtime_->createObject("Car").addComponent<AudioSource>();
    source.setClip("second");
    source.play();
    frames(25);  // half a second in
    source.setPitch(2.5f);
    frames(9);  // 0.5 s of clip at 2.5x takes 0.2 s
    EXPECT_TRUE(source.isPlaying());
    // Eleven frames make 0.22 s, past the 0.2 s needed. At the old pitch the clip would still have
    // 0.28 s to go.
    frames(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEndsOnlyTheCurrentClip) {
    auto& source = runtime_->createObject("Menu").addComponent<AudioSource>();
    source.setClip("second");
    source.play();
    frames(40);
    source.play();  // starts over: a full second left again
    // Without the restart the clip would have ended long ago: 40 + 45 frames are 1.7 s. Counted
    // from the second play() it is only 0.9 s in.
    frames(45);
    EXPECT_TRUE(source.isPlaying());
    source.playOneShot("second");
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio_->device().mixer().playingCount(), 1) << "the one-shot rings on";
    // Two play() calls and the one-shot. Stopping adds no record and removes none.
    ASSERT_EQ(played().size(), 3u);
    EXPECT_TRUE(played()[2].oneShot);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceSilencesAllItStarted) {
    Object& car = runtime_->createObject("Car");
    auto& source = car.addComponent<AudioSource>();
    source.setClip("second");
    source.setLoop(true);
    source.play();
    source.playOneShot("second");
    frames(1);
    // The looping clip and the one-shot are separate voices, and both must be silenced below.
    EXPECT_EQ(audio_->device().mixer().playingCount(), 2);
    // Takes effect at once, with no frame run before the count is read.
    car.setActive(false);
    EXPECT_EQ(audio_->device().mixer().playingCount(), 0);
    car.setActive(true);
    source.play();
    source.playClipOnce();
    // Unlike the switch to inactive, destruction is given a frame before the count is read.
    runtime_->destroy(car);
    frames(1);
    EXPECT_EQ(audio_->device().mixer().playingCount(), 0);
}

TEST_F(AudioSourceTest, ListenersShareOnePauseAndVolume) {
    auto& first = runtime_->createObject("Camera").addComponent<AudioListener>();
    auto& second = runtime_->createObject("Other").addComponent<AudioListener>();
    auto& source = runtime_->createObject("Car").addComponent<AudioSource>();
    source.setClip("second");
    source.play();
    first.setVolume(0.3f);
    EXPECT_FLOAT_EQ(second.volume(), 0.3f);
    EXPECT_FLOAT_EQ(audio_->device().listenerVolume(), 0.3f);
    first.pause();
    // Paused through one listener and seen through the other: the state is shared, not kept per
    // component.
    EXPECT_TRUE(second.paused());
    frames(100);  // two seconds: the clip would have ended
    EXPECT_TRUE(source.isPlaying());
    second.resume();
    // Paused time did not count. 49 frames are 0.98 s of the one-second clip, and the two after
    // them bring it to 1.02 s.
    frames(49);
    EXPECT_TRUE(source.isPlaying());
    frames(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, TimeScaleZeroDoesNotStopSound) {
    auto& source = runtime_->createObject("Car").addComponent<AudioSource>();
    source.setClip("second");
    source.play();
    runtime_->time().timeScale = 0.0f;
    // 1.02 s of real time. If sound followed the game's clock, stopped here, the clip would never
    // end.
    frames(51);
    EXPECT_FALSE(source.isPlaying()) << "sound follows real time; pausing is the listener's job";
}

TEST_F(AudioSourceTest, AMissingClipWarnsOnceAndPlaysNothing) {
    auto& source = runtime_->createObject("Car").addComponent<AudioSource>();
    source.setClip("no_such_sound");
    // Six attempts on one missing name give a single warning, so a source that plays every frame
    // cannot flood the log.
    for (int i = 0; i < 3; ++i) {
        source.play();
        source.playClipOnce();
    }
    // A path in place of a clip name also plays nothing and, being a different name, brings the
    // second of the two warnings.
    source.playOneShot("../../etc/passwd");
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(warnings_.size(), 2u);
}

TEST_F(AudioSourceTest, SceneFilesSetEveryField) {
    const testsupport::TestFolder folder;
    const std::filesystem::path file = folder / "scene.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file) << R"({"objects": [{"name": "Car", "components": [
        {"type": "AudioSource", "clip": "tyre_skid", "playOnStart": true, "loop": true, "volume": 0.25, "pitch": 9},
        {"type": "AudioListener", "volume": 0.5}]}]})";
    const auto loaded = runtime_->loadSceneFile(file, 0);
    ASSERT_TRUE(loaded) << loaded.error();
    // playOnStart needs this first frame before there is anything to check.
    frames(1);
    auto* source = runtime_->findObject("Car")->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    // The file asks for 9, which is above the range and is clamped to the maximum.
    EXPECT_FLOAT_EQ(source->pitch(), Mixer::kMaxPitch);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clip, "tyre_skid");
    EXPECT_FLOAT_EQ(played()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(audio_->listenerVolume(), 0.5f);
    // Stops the clip by the operation's name, not by a direct call to stop().
    EXPECT_TRUE(runtime_->callOperation(*runtime_->findObject("Car"), "AudioSource.Stop"));
    EXPECT_FALSE(source->isPlaying());
    // The message is evaluated only if the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// A component's own settings and what it asks of the device part ways here. The pitch is kept by
// the source and reads back as 2, while the pause has nowhere to go, so the listener still reports
// that it is not paused.
TEST(AudioSourceWithoutSystem, EveryCallIsAcceptedAndSilent) {
    Log log;
    Runtime runtime(RuntimeConfig{.buildScenes = {"none.json"}}, log);
    auto& source = runtime.createObject("Car").addComponent<AudioSource>();
    auto& listener = runtime.createObject("Ears").addComponent<AudioListener>();
    source.setClip("engine_hum");
    source.playOnStart = true;
    runtime.frame(kFrame);
    source.play();
    source.playOneShot("click");
    source.setPitch(2.0f);
    listener.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(listener.paused());
    EXPECT_FLOAT_EQ(source.pitch(), 2.0f);
}

}  // namespace
}  // namespace engine
