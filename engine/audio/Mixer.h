#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Names a voice: slot + generation, so a handle kept after its sound ended (and the slot was
// reused) reads as stopped instead of steering someone else's sound. Zero generation is null.
struct VoiceId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct PlayDef {
    float volume = 1.0f;  // 0..1
    // Playback rate: 2 is an octave up and half as long. Clamped to [kMinPitch, kMaxPitch].
    float pitch = 1.0f;
    bool loop = false;
};

struct MixerDef {
    int sampleRateHz = 44100;
    int channels = 2;  // interleaved output channels; clips are mapped onto the first two
    int voiceCount = 32;
};

// Mixes clips into 16-bit frames. Pitch works by resampling each voice with linear
// interpolation while mixing, so it can change every frame without restarting the sound;
// above about 2x the top octave of a clip may alias, which engine hums and clicks hide.
// Volume changes ramp over one mix block to avoid clicks.
//
// Thread safety: every call may come from any thread; render() runs on the audio thread and
// holds the lock for one block. A finished voice keeps its clip until its slot is reused,
// so clips are never freed on the audio thread.
class Mixer {
public:
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

    explicit Mixer(const MixerDef& def = {});

    // Empty id when there is no clip. When every voice is busy the oldest non-looping voice
    // is taken over; when all of them loop, the play is refused.
    VoiceId play(ClipPtr clip, const PlayDef& def = {});
    bool stop(VoiceId id);  // true when it was playing
    void stopAll();
    bool isPlaying(VoiceId id) const;
    bool setVolume(VoiceId id, float volume);
    bool setPitch(VoiceId id, float pitch);
    bool setLoop(VoiceId id, bool loop);
    int playingCount() const;

    // The listener: one volume over everything, and a pause that holds every voice where it
    // is (voices started while paused begin on resume).
    void setMasterVolume(float volume);
    float masterVolume() const;
    void setPaused(bool paused);
    bool paused() const;

    int sampleRateHz() const { return def_.sampleRateHz; }
    int channels() const { return def_.channels; }

    // Writes frames * channels() samples.
    void render(int16_t* out, int frames);
    // Moves every voice on as render() would, without mixing: keeps isPlaying() honest when
    // there is no device.
    void advance(int frames);

private:
    struct Voice {
        ClipPtr clip;
        uint32_t generation = 0;
        bool playing = false;
        bool loop = false;
        double position = 0.0;  // in clip frames
        float pitch = 1.0f;
        float targetGain = 1.0f;
        float gain = 1.0f;  // what the last block ended on
        uint64_t startOrder = 0;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    // Returns false when the voice ran off its end.
    static bool moveOn(Voice& voice, double step);
    double stepFor(const Voice& voice) const;

    MixerDef def_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> accumulator_;
    uint64_t nextStartOrder_ = 1;
    float masterTarget_ = 1.0f;
    float masterGain_ = 1.0f;
    bool paused_ = false;
};

}  // namespace engine
