/*
 * Plays synthetic clips through the mixer and reads the 16-bit output back, with no sound device
 * involved. Constant clips make gain and duration easy to predict, and sine clips show pitch and
 * loop seams. Time moves with the number of frames rendered, so tests control it exactly. Voices
 * are steered through handles made of a slot and a generation. Unless a test asks for mono, output
 * is interleaved stereo, so even indexes are the left side.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "TestClips.h"

namespace engine {
namespace {

using testing::constantClip;
using testing::sineClip;

std::vector<int16_t> render(Mixer& mixer, int frames) {
    // Filled with a value the tests do not expect, so samples the mixer fails to write show up.
    std::vector<int16_t> out(static_cast<size_t>(frames) * mixer.channels(), 12345);
    mixer.render(out.data(), frames);
    return out;
}

// Frames rendered until the voice stops, in blocks of 64 (exact to the block).
int framesUntilStopped(Mixer& mixer, VoiceId id, int limit = 1 << 20) {
    // The limit ends the loop for a voice that never stops, such as one that loops.
    int frames = 0;
    while (mixer.isPlaying(id) && frames < limit) {
        render(mixer, 64);
        frames += 64;
    }
    return frames;
}

TEST(Mixer, VolumeAndListenerVolumeScaleTheMix) {
    Mixer mixer;
    mixer.play(constantClip("flat", 0.5f, 44100), {.volume = 0.5f, .loop = true});
    std::vector<int16_t> out = render(mixer, 256);
    // The first frame is already at full level: a new voice does not ramp up from silence.
    EXPECT_EQ(out[0], 8192);  // 0.5 * 0.5 * 32767, rounded
    EXPECT_EQ(out[1], 8192) << "a mono clip reaches both sides";
    mixer.setMasterVolume(0.5f);
    out = render(mixer, 256);  // ramps down over this block
    EXPECT_GT(out[0], out[510]);
    // Index 510 is the left sample of the last of 256 frames. The ramp must have landed by then:
    // 0.25 * 0.5 * 32767 is 4095.9, rounded to 4096.
    EXPECT_EQ(out[510], 4096);
    out = render(mixer, 256);
    EXPECT_EQ(out[0], 4096);
}

TEST(Mixer, VolumeChangesRampInsteadOfJumping) {
    Mixer mixer;
    const VoiceId id = mixer.play(constantClip("flat", 1.0f, 44100), {.volume = 1.0f, .loop = true});
    render(mixer, 128);
    mixer.setVolume(id, 0.0f);
    const std::vector<int16_t> out = render(mixer, 128);
    int largestStep = 0;
    // Compares left with left. Spread over 128 frames the drop from 32767 to 0 is about 256 a
    // frame, under the limit of 400, while a jump would be a single step of 32767.
    for (size_t i = 2; i < out.size(); i += 2) largestStep = std::max(largestStep, std::abs(out[i] - out[i - 2]));
    EXPECT_LT(largestStep, 400) << "a click";
    EXPECT_EQ(out[out.size() - 2], 0);
}

struct LengthCase {
    const char* name;
    int clipRateHz;
    float pitch;
    int expectedFrames;  // output frames for a 4,096-frame clip at 44.1 kHz output
};

TEST(Mixer, PitchAndClipRateSetHowLongASoundLasts) {
    // Length is 4096 * (44100 / clip rate) / pitch. The last three rows pin the pitch range: 10
    // lasts as long as 4 would (1024) and 0.01 as long as 0.25 (16384), with NaN treated as the
    // lowest. Each result is a multiple of 64, so counting in blocks loses nothing.
    const LengthCase cases[] = {
        {"same rate", 44100, 1.0f, 4096},
        {"octave up", 44100, 2.0f, 2048},
        {"octave down", 44100, 0.5f, 8192},
        {"half-rate clip", 22050, 1.0f, 8192},
        {"half-rate clip, octave up", 22050, 2.0f, 4096},
        {"above the limit", 44100, 10.0f, 1024},
        {"below the limit", 44100, 0.01f, 16384},
        {"nonsense pitch", 44100, NAN, 16384},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        const VoiceId id = mixer.play(constantClip("c", 0.1f, 4096, c.clipRateHz), {.pitch = c.pitch});
        ASSERT_TRUE(id);
        EXPECT_EQ(framesUntilStopped(mixer, id), c.expectedFrames);
    }
}

TEST(Mixer, PitchRaisesTheFrequencyOfAPlayingSound) {
    Mixer mixer;
    const VoiceId id = mixer.play(sineClip("hum", 441.0f, 44100), {.volume = 1.0f, .loop = true});
    auto crossings = [&] {
        const std::vector<int16_t> out = render(mixer, 4410);
        int n = 0;
        // Adds one for each change of sign; zero counts as positive.
        for (size_t i = 2; i < out.size(); i += 2) n += (out[i - 2] < 0) != (out[i] < 0);
        return n;
    };
    EXPECT_NEAR(crossings(), 88, 2);  // 441 Hz over 0.1 s: 44 periods
    mixer.setPitch(id, 1.5f);
    // The sound keeps playing while its pitch changes: 88 * 1.5 = 132.
    EXPECT_NEAR(crossings(), 132, 2);
}

TEST(Mixer, LoopsWrapWithoutASeam) {
    // A whole number of periods: a seamless loop means the wrap looks like any other step.
    Mixer mixer;
    // One period is 100 samples, so 1000 frames hold exactly ten. At pitch 1.3 the 44100 output
    // frames read 57330 clip frames, which wraps 57 times.
    const VoiceId id = mixer.play(sineClip("loop", 441.0f, 1000, 0.5f), {.volume = 1.0f, .pitch = 1.3f, .loop = true});
    const std::vector<int16_t> out = render(mixer, 44100);
    EXPECT_TRUE(mixer.isPlaying(id));
    int largestStep = 0;
    for (size_t i = 2; i < out.size(); i += 2) largestStep = std::max(largestStep, std::abs(out[i] - out[i - 2]));
    // 441 * 1.3 Hz at amplitude 16384: the steepest step of the sine is about 1,340.
    EXPECT_LT(largestStep, 1400);
    mixer.setLoop(id, false);
    // With looping off the voice plays at most one more pass: 1000 / 1.3 is about 769 frames, or
    // 13 blocks of 64 = 832.
    EXPECT_LE(framesUntilStopped(mixer, id), 832);
}

TEST(Mixer, PauseHoldsEveryVoiceWhereItIs) {
    Mixer mixer;
    const VoiceId id = mixer.play(constantClip("c", 0.25f, 1024));
    render(mixer, 512);
    mixer.setPaused(true);
    for (int i = 0; i < 10; ++i) {
        const std::vector<int16_t> out = render(mixer, 512);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    }
    // Far more frames than the clip has left, so any progress during the pause would end the
    // voice.
    mixer.advance(100000);
    EXPECT_TRUE(mixer.isPlaying(id));
    mixer.setPaused(false);
    // Half of the 1024 frames were played before the pause, so 512 must remain.
    EXPECT_EQ(framesUntilStopped(mixer, id), 512);
}

TEST(Mixer, AStaleHandleNeverSteersTheSoundThatReusedItsSlot) {
    Mixer mixer({.voiceCount = 1});
    const VoiceId first = mixer.play(constantClip("a", 0.1f, 64));
    // 128 frames outlast the 64-frame clip, which frees the only slot.
    render(mixer, 128);
    EXPECT_FALSE(mixer.isPlaying(first));
    const VoiceId second = mixer.play(constantClip("b", 0.1f, 64), {.loop = true});
    // The slot is the same, so only the generation tells the two handles apart.
    EXPECT_EQ(second.slot, first.slot);
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_FALSE(mixer.stop(first));
    EXPECT_FALSE(mixer.setVolume(first, 0.0f));
    EXPECT_TRUE(mixer.isPlaying(second));
    EXPECT_FALSE(mixer.isPlaying(VoiceId{}));
    // A slot beyond the voice count must be answered with false, not looked up.
    EXPECT_FALSE(mixer.isPlaying(VoiceId{.slot = 99, .generation = 1}));
}

TEST(Mixer, AFullMixerTakesOverTheOldestOneShotButNeverALoop) {
    Mixer mixer({.voiceCount = 3});
    const VoiceId engine = mixer.play(constantClip("engine", 0.1f, 1000), {.loop = true});
    const VoiceId oldShot = mixer.play(constantClip("old", 0.1f, 1000));
    const VoiceId newShot = mixer.play(constantClip("new", 0.1f, 1000));
    // The engine voice is the oldest of all but loops, so the choice falls on the oldest one-shot.
    const VoiceId click = mixer.play(constantClip("click", 0.1f, 1000));
    ASSERT_TRUE(click);
    EXPECT_FALSE(mixer.isPlaying(oldShot));
    EXPECT_TRUE(mixer.isPlaying(newShot));
    EXPECT_TRUE(mixer.isPlaying(engine));

    Mixer loops({.voiceCount = 1});
    loops.play(constantClip("engine", 0.1f, 1000), {.loop = true});
    EXPECT_FALSE(loops.play(constantClip("skid", 0.1f, 1000), {.loop = true}));
    EXPECT_FALSE(loops.play(nullptr));
    EXPECT_FALSE(loops.play(constantClip("empty", 0.1f, 0)));
}

TEST(Mixer, LoudSumsSaturateInsteadOfWrapping) {
    Mixer mixer;
    for (int i = 0; i < 3; ++i) mixer.play(constantClip("loud", 1.0f, 512));
    // The true sum is 1 + 1 + 1 - 1 = 2, still over full scale. Clamping after each voice would
    // give 1 - 1 = 0, so this also shows that clamping comes after the whole sum.
    mixer.play(constantClip("negative", -1.0f, 512));
    std::vector<int16_t> out = render(mixer, 256);
    EXPECT_EQ(out[0], 32767);
    Mixer low;
    for (int i = 0; i < 3; ++i) low.play(constantClip("loud", -1.0f, 512));
    out = render(low, 256);
    EXPECT_EQ(out[0], -32768);
}

TEST(Mixer, StereoClipsKeepTheirSidesAndMonoOutputAveragesThem) {
    auto clip = constantClip("stereo", 0.0f, 256, 44100, 2);
    // The clip was created as a non-const object, so casting const away to write is defined. It is
    // done before any mixer plays it.
    auto& samples = const_cast<std::vector<float>&>(clip->samples);
    for (size_t i = 0; i < samples.size(); i += 2) samples[i] = 0.5f;  // left only
    Mixer stereo;
    stereo.play(clip);
    std::vector<int16_t> out = render(stereo, 4);
    EXPECT_EQ(out[0], 16384);
    EXPECT_EQ(out[1], 0);

    Mixer mono({.channels = 1});
    mono.play(clip);
    out = render(mono, 4);
    // The sides average to 0.25, and 0.25 * 32767 rounds to 8192.
    EXPECT_EQ(out[0], 8192);
    EXPECT_EQ(out.size(), 4u);
}

}  // namespace
}  // namespace engine
