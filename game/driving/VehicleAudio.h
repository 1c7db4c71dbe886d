#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The car's sound component as far as the turn signals need it: one indicator source, started
// over by each switch-on and stopped by each switch-off. The engine and tyre sounds of the car
// join this class later.
class VehicleAudio : public engine::Component {
public:
    engine::Handle<engine::AudioSource> signalSource;

    static void Register(engine::TypeRegistry& types);
    void PlaySignalSound();
    void StopSignalSound();
};

}  // namespace game
