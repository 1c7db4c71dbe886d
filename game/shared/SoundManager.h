#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The menu's sound effects, one clip per operation, each played once over whatever sounds.
// The first one created registers; a second destroys its own object.
class SoundManager : public engine::Component {
public:
    static inline engine::Handle<SoundManager> instance;

    engine::Handle<engine::AudioSource> audioSource;
    std::vector<std::string> clips;  // clip names in the sounds folder, by clip index

    static void Register(engine::TypeRegistry& types);

    void PlayButtonSound() { PlayClip(0); }
    void PlaySlideSound() { PlayClip(1); }
    void PlayRimSound() { PlayClip(2); }
    void PlayPaintSound() { PlayClip(3); }
    // Shares the paint clip on purpose: the store's grants sound like a fresh coat.
    void PlayPurchaseSound() { PlayClip(3); }
    void InitializeAudio();

    // Plays the button sound through whichever SoundManager is registered, if any.
    static void ButtonSound();

protected:
    void awake() override;
    void start() override { InitializeAudio(); }

private:
    void PlayClip(std::size_t index);
};

}  // namespace game
