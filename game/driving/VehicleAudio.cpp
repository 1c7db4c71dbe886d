#include "game/driving/VehicleAudio.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void VehicleAudio::Register(engine::TypeRegistry& types) {
    types.component<VehicleAudio>("VehicleAudio")
        .field("signalSource", &VehicleAudio::signalSource)
        .operation("PlaySignalSound", &VehicleAudio::PlaySignalSound)
        .operation("StopSignalSound", &VehicleAudio::StopSignalSound);
}

void VehicleAudio::PlaySignalSound() {
    if (engine::AudioSource* source = signalSource.get()) source->play();
}

void VehicleAudio::StopSignalSound() {
    if (engine::AudioSource* source = signalSource.get()) source->stop();
}

}  // namespace game
