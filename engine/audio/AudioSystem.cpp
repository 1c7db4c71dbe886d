/*
 * Ties the audio device and the clip library to the runtime, and describes the two audio
 * components to the type registry. Registered properties go through the components' own setters,
 * so an AudioSource's volume and pitch from a scene file are limited and reach a playing voice
 * just as calls from code do.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime, const AudioSystemDef& def)
    : log_(runtime.log()),
      device_(std::make_unique<AudioDevice>(def.device, runtime.log())),
      clips_((runtime.contentDir() / def.soundsFolder).string()) {}

ClipPtr AudioSystem::clip(std::string_view name) { return clips_.get(name, log_); }

// The first call also starts a background open of the device if one is still pending.
void AudioSystem::render(Runtime& runtime) { device_->update(runtime.time().unscaledDeltaTime); }

void registerAudioTypes(TypeRegistry& types) {
    // A plain field is enough for playOnStart, which is read only in start(). The PlayOneShot
    // operation is bound to playClipOnce because the playOneShot overloads need a clip argument.
    types.component<AudioSource>("AudioSource")
        .property<std::string>("clip", [](const AudioSource& s) { return s.clipName(); },
                               [](AudioSource& s, const std::string& v) { s.setClip(v); })
        .field("playOnStart", &AudioSource::playOnStart)
        .property<bool>("loop", [](const AudioSource& s) { return s.loop(); },
                        [](AudioSource& s, const bool& v) { s.setLoop(v); })
        .property<float>("volume", [](const AudioSource& s) { return s.volume(); },
                         [](AudioSource& s, const float& v) { s.setVolume(v); })
        .property<float>("pitch", [](const AudioSource& s) { return s.pitch(); },
                         [](AudioSource& s, const float& v) { s.setPitch(v); })
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop)
        .operation("PlayOneShot", &AudioSource::playClipOnce);
    types.component<AudioListener>("AudioListener")
        .property<float>("volume", [](const AudioListener& l) { return l.volume(); },
                         [](AudioListener& l, const float& v) { l.setVolume(v); })
        .operation("Pause", &AudioListener::pause)
        .operation("Resume", &AudioListener::resume);
}

}  // namespace engine
