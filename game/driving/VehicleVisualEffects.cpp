#include "game/driving/VehicleVisualEffects.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void VehicleVisualEffects::Register(engine::TypeRegistry& types) {
    types.component<VehicleVisualEffects>("VehicleVisualEffects")
        .field("signalRight", &VehicleVisualEffects::signalRight)
        .field("signalLeft", &VehicleVisualEffects::signalLeft);
}

void VehicleVisualEffects::awake() {
    if (!instance) instance = engine::Handle<VehicleVisualEffects>(this);
}

}  // namespace game
