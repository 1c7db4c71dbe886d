/*
 * Plays clips through the AudioSystem's device and keeps the voice ids so the sounds can be
 * changed or silenced later. A clip name is only stored when set and is looked up when first
 * needed. The main voice and the one-shots are tracked apart: the setters reach only the main
 * voice, while disabling or destroying stops both.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem* AudioSource::system() const { return runtime().service<AudioSystem>(); }

void AudioSource::setClip(std::string_view name) {
    // Setting the current name again must not cut off a playing clip.
    if (name == clipName_ && clipResolved_) return;
    stop();
    clipName_ = std::string(name);
    clip_.reset();
    clipResolved_ = false;
}

void AudioSource::setClip(ClipPtr clip) {
    stop();
    clipName_ = clip ? clip->name : std::string();
    clip_ = std::move(clip);
    clipResolved_ = true;
}

ClipPtr AudioSource::resolvedClip() {
    if (!clipResolved_) {
        AudioSystem* audio = system();
        // Stays unresolved, so a later call tries again. A lookup that gave null does count as
        // resolved and is not repeated until another clip is set.
        if (!audio) return nullptr;
        clip_ = clipName_.empty() ? nullptr : audio->clip(clipName_);
        clipResolved_ = true;
    }
    return clip_;
}

void AudioSource::play() {
    AudioSystem* audio = system();
    if (!audio) return;
    // The id is overwritten next, so a looping voice left running here could no longer be stopped
    // through this source.
    audio->device().stop(voice_);
    voice_ = audio->device().play(resolvedClip(), PlayDef{.volume = volume_, .pitch = pitch_, .loop = loop_});
}

void AudioSource::stop() {
    if (AudioSystem* audio = system()) audio->device().stop(voice_);
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = system();
    return audio && audio->device().isPlaying(voice_);
}

void AudioSource::playClipOnce() { playOneShot(resolvedClip(), 1.0f); }

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    AudioSystem* audio = system();
    if (audio) playOneShot(audio->clip(clipName), volumeScale);
}

void AudioSource::playOneShot(const ClipPtr& clip, float volumeScale) {
    AudioSystem* audio = system();
    if (!audio || !clip) return;
    AudioDevice& device = audio->device();
    // Forget the ones that ended, so a button pressed all day does not grow the list.
    std::erase_if(oneShots_, [&](VoiceId id) { return !device.isPlaying(id); });
    // A source at 0.5 with a scale of 0.5 starts at 0.25; a scale above 1 cannot exceed the
    // source's own volume.
    const VoiceId id = device.playOneShot(clip, volume_ * std::clamp(volumeScale, 0.0f, 1.0f), pitch_);
    if (id) oneShots_.push_back(id);
}

void AudioSource::setVolume(float volume) {
    // The comparison is false for NaN, which therefore becomes 0 instead of reaching the mixer.
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    if (AudioSystem* audio = system()) audio->device().setVolume(voice_, volume_);
}

void AudioSource::setPitch(float pitch) {
    // NaN fails this comparison too and ends up as the lowest pitch.
    pitch_ = pitch >= Mixer::kMinPitch ? std::min(pitch, Mixer::kMaxPitch) : Mixer::kMinPitch;
    if (AudioSystem* audio = system()) audio->device().setPitch(voice_, pitch_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* audio = system()) audio->device().setLoop(voice_, loop_);
}

void AudioSource::start() {
    if (playOnStart) play();
}

void AudioSource::stopEverything() {
    if (AudioSystem* audio = system()) {
        audio->device().stop(voice_);
        for (VoiceId id : oneShots_) audio->device().stop(id);
    }
    // With the ids forgotten, a second call finds nothing to stop, so both hooks below may run for
    // one source.
    voice_ = {};
    oneShots_.clear();
}

void AudioSource::onDisable() { stopEverything(); }
void AudioSource::onDestroy() { stopEverything(); }

}  // namespace engine
