/*
 * Mixes playing voices into interleaved 16-bit output. play() fills a slot of a fixed pool and
 * returns an id, the setters look that id up and change the voice, and render() or advance() moves
 * positions on and ends voices that ran out. Volume setters write targets, which the next unpaused
 * block reaches. Voices and volumes are shared under one mutex; public methods take it before
 * calling the private helpers, which do not lock.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float clampVolume(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN to 0
float clampPitch(float p) {
    // The negated test also catches NaN, which fails every ordered comparison and so becomes
    // kMinPitch.
    if (!(p >= Mixer::kMinPitch)) return Mixer::kMinPitch;
    return p > Mixer::kMaxPitch ? Mixer::kMaxPitch : p;
}

}  // namespace

Mixer::Mixer(const MixerDef& def) : def_(def) {
    // These limits let later code do without checks: the rate is a divisor in stepFor(), and the
    // pool has at least one voice.
    def_.sampleRateHz = std::clamp(def_.sampleRateHz, 1000, 192000);
    def_.channels = std::clamp(def_.channels, 1, 8);
    def_.voiceCount = std::clamp(def_.voiceCount, 1, 256);
    voices_.resize(static_cast<size_t>(def_.voiceCount));
}

Mixer::Voice* Mixer::find(VoiceId id) {
    if (!id || id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    // An id for slot 3, generation 5 stops matching once play() has reused the slot as generation
    // 6; the playing test rejects it while the slot is still idle.
    return v.generation == id.generation && v.playing ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

VoiceId Mixer::play(ClipPtr clip, const PlayDef& def) {
    // A clip without frames would give moveOn() no length to wrap at, and a rate of zero or less
    // would hold a voice still or run it backwards.
    if (!clip || clip->frameCount() == 0 || clip->sampleRateHz <= 0) return {};
    std::lock_guard lock(mutex_);
    Voice* chosen = nullptr;
    for (Voice& v : voices_) {
        if (!v.playing) {
            chosen = &v;
            break;
        }
    }
    if (!chosen) {
        for (Voice& v : voices_) {
            // startOrder rises with each play, so the smallest value marks the voice that started
            // first. Looping voices are passed over.
            if (!v.loop && (!chosen || v.startOrder < chosen->startOrder)) chosen = &v;
        }
    }
    if (!chosen) return {};
    chosen->clip = std::move(clip);
    // The new generation makes ids of the slot's former sound stale. At 4294967295 the sum wraps
    // to 0, which means a null id, so 1 is used instead.
    chosen->generation = chosen->generation + 1 == 0 ? 1 : chosen->generation + 1;
    chosen->playing = true;
    chosen->loop = def.loop;
    chosen->position = 0.0;
    chosen->pitch = clampPitch(def.pitch);
    chosen->targetGain = clampVolume(def.volume);
    chosen->gain = chosen->targetGain;  // a new sound starts at its volume, no fade-in
    chosen->startOrder = nextStartOrder_++;
    return VoiceId{static_cast<uint32_t>(chosen - voices_.data()), chosen->generation};
}

bool Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v) return false;
    v->playing = false;
    v->clip.reset();
    return true;
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        v.playing = false;
        v.clip.reset();
    }
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

bool Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (v) v->targetGain = clampVolume(volume);
    return v != nullptr;
}

bool Mixer::setPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (v) v->pitch = clampPitch(pitch);
    return v != nullptr;
}

bool Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (v) v->loop = loop;
    return v != nullptr;
}

int Mixer::playingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterTarget_ = clampVolume(volume);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterTarget_;
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

double Mixer::stepFor(const Voice& voice) const {
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz mixer at pitch 2 gives 0.5 * 2 =
    // 1.
    return static_cast<double>(voice.clip->sampleRateHz) / def_.sampleRateHz * voice.pitch;
}

bool Mixer::moveOn(Voice& voice, double step) {
    voice.position += step;
    const auto length = static_cast<double>(voice.clip->frameCount());
    if (voice.position < length) return true;
    if (!voice.loop) return false;
    // fmod keeps the overshoot, so the loop stays in time, and copes with a step longer than the
    // clip: with length 100, position 350.5 becomes 50.5.
    voice.position = std::fmod(voice.position, length);
    return true;
}

void Mixer::advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        if (!moveOn(v, stepFor(v) * frames)) v.playing = false;
        v.gain = v.targetGain;
    }
    masterGain_ = masterTarget_;
}

void Mixer::render(int16_t* out, int frames) {
    if (frames <= 0) return;
    const int outChannels = def_.channels;
    std::lock_guard lock(mutex_);
    accumulator_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (!paused_) {
        const float rampStep = 1.0f / static_cast<float>(frames);
        for (Voice& v : voices_) {
            if (!v.playing) continue;
            const AudioClip& clip = *v.clip;
            const size_t length = clip.frameCount();
            const double step = stepFor(v);
            const float gainFrom = v.gain;
            const float gainDelta = v.targetGain - v.gain;
            for (int f = 0; f < frames; ++f) {
                // i0 is a valid frame: play() starts at 0 in a clip that has frames, and moveOn()
                // wraps the position or ends the voice before it reaches length.
                const auto i0 = static_cast<size_t>(v.position);
                const float frac = static_cast<float>(v.position - static_cast<double>(i0));
                // The frame after the last is the first again when looping, else silence.
                const size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : length);
                // Counting from f + 1 makes the last frame land on the target: with 4 frames the
                // ramp goes 1/4, 2/4, 3/4, 1.
                const float gain = gainFrom + gainDelta * rampStep * static_cast<float>(f + 1);
                for (int c = 0; c < 2; ++c) {
                    const int src = clip.channels == 2 ? c : 0;
                    const float a = clip.samples[i0 * clip.channels + src];
                    const float b = i1 < length ? clip.samples[i1 * clip.channels + src] : 0.0f;
                    accumulator_[static_cast<size_t>(f) * 2 + c] += (a + (b - a) * frac) * gain;
                }
                if (!moveOn(v, step)) {
                    v.playing = false;
                    break;
                }
            }
            v.gain = v.targetGain;
        }
    }
    // This part also runs while paused: the block is silence, and the master volume moves to its
    // target unheard.
    const float masterFrom = masterGain_;
    const float masterDelta = masterTarget_ - masterGain_;
    masterGain_ = masterTarget_;
    auto toSample = [](float x) {
        const float scaled = std::round(x * 32767.0f);
        // Several voices can add up past full scale: 1.5 scales to 49151 and is held at 32767
        // instead of overflowing the 16-bit type.
        return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    };
    for (int f = 0; f < frames; ++f) {
        const float master = masterFrom + masterDelta * static_cast<float>(f + 1) / static_cast<float>(frames);
        const float left = accumulator_[static_cast<size_t>(f) * 2] * master;
        const float right = accumulator_[static_cast<size_t>(f) * 2 + 1] * master;
        int16_t* frame = out + static_cast<size_t>(f) * outChannels;
        if (outChannels == 1) {
            frame[0] = toSample((left + right) * 0.5f);
            continue;
        }
        frame[0] = toSample(left);
        frame[1] = toSample(right);
        for (int c = 2; c < outChannels; ++c) frame[c] = 0;
    }
}

}  // namespace engine
