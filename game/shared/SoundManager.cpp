/*
 * Turns menu events into one-shot sounds: the play operations all end in PlayClip, which picks a
 * clip by its position in the list and plays it through the AudioSource on the same object.
 */
#include "game/shared/SoundManager.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void SoundManager::Register(engine::TypeRegistry& types) {
    types.component<SoundManager>("SoundManager")
        .field("clips", &SoundManager::clips)
        .operation("PlayButtonSound", &SoundManager::PlayButtonSound)
        .operation("PlaySlideSound", &SoundManager::PlaySlideSound)
        .operation("PlayRimSound", &SoundManager::PlayRimSound)
        .operation("PlayPaintSound", &SoundManager::PlayPaintSound)
        .operation("PlayPurchaseSound", &SoundManager::PlayPurchaseSound)
        .operation("InitializeAudio", &SoundManager::InitializeAudio);
}

void SoundManager::awake() {
    // Finding itself already registered is harmless; only a different instance leads to
    // destruction, and the early return keeps the first registration.
    if (instance && instance.get() != this) {
        runtime().destroy(object());
        return;
    }
    instance = this;
}

void SoundManager::InitializeAudio() { audioSource = object().getComponent<engine::AudioSource>(); }

void SoundManager::PlayClip(std::size_t index) {
    // A button pressed before start (a test, a press in the first frame) still finds the source.
    if (!audioSource) InitializeAudio();
    engine::AudioSource* source = audioSource.get();
    // An index past the clip list gives silence, as a missing source does: with three clips, index
    // 3 plays nothing.
    if (!source || index >= clips.size()) return;
    source->setClip(clips[index]);
    source->playClipOnce();
}

void SoundManager::ButtonSound() {
    if (SoundManager* sounds = instance.get()) sounds->PlayButtonSound();
}

}  // namespace game
