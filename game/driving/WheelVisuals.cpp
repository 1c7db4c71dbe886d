/*
 * Copies the pose of each simulated wheel onto the wheel object at the same index once a frame,
 * and does nothing while there is no simulated vehicle.
 */
#include "game/driving/WheelVisuals.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

void WheelVisuals::Register(engine::TypeRegistry& types) {
    types.component<WheelVisuals>("WheelVisuals").field("wheels", &WheelVisuals::wheels);
}

void WheelVisuals::lateUpdate() {
    auto* controller = object().getComponent<engine::VehicleController>();
    const engine::Vehicle* vehicle = controller ? controller->vehicle() : nullptr;
    if (!vehicle) return;
    // The shorter side sets the limit: surplus objects are left alone, and a short list leaves the
    // remaining simulated wheels without a mesh to move.
    const std::size_t count = std::min<std::size_t>(wheels.size(), engine::Vehicle::kWheelCount);
    for (std::size_t i = 0; i < count; ++i) {
        engine::Object* wheel = wheels[i].get();
        // An empty entry is skipped but keeps its place, so the wheels after it still match their
        // simulated ones.
        if (!wheel) continue;
        const engine::WheelState& state = vehicle->wheel(static_cast<int>(i));
        wheel->transform().setPosition(state.pose.position);
        wheel->transform().setRotation(state.pose.rotation);
    }
}

}  // namespace game
