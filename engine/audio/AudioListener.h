#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// The ears of the scene. There is one listener state for the whole game, kept by the
// AudioSystem, so every AudioListener reads and changes the same volume and pause; several
// listeners in a scene do not multiply anything. Without an AudioSystem it keeps nothing.
class AudioListener : public Component {
public:
    void setVolume(float volume);  // 0..1 over every sound
    float volume() const;
    void pause();   // every sound holds where it is, including ones started while paused
    void resume();
    bool paused() const;

private:
    AudioSystem* system() const;
};

}  // namespace engine
