/*
 * Forwards volume and pause to the runtime's AudioSystem, looked up on each call, so no state is
 * held here and setters do nothing without that service.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem* AudioListener::system() const { return runtime().service<AudioSystem>(); }

void AudioListener::setVolume(float volume) {
    if (AudioSystem* audio = system()) audio->setListenerVolume(volume);
}

float AudioListener::volume() const {
    AudioSystem* audio = system();
    // Without the service this reads as full volume, whatever was set before.
    return audio ? audio->listenerVolume() : 1.0f;
}

void AudioListener::pause() {
    if (AudioSystem* audio = system()) audio->setPaused(true);
}

void AudioListener::resume() {
    if (AudioSystem* audio = system()) audio->setPaused(false);
}

bool AudioListener::paused() const {
    AudioSystem* audio = system();
    return audio && audio->paused();
}

}  // namespace engine
