#include "game/driving/DrivingModule.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/driving/ArrowControl.h"
#include "game/driving/CompleteAnimation.h"
#include "game/driving/DesktopControls.h"
#include "game/driving/GameUIManager.h"
#include "game/driving/Steering.h"
#include "game/driving/TextAnim.h"
#include "game/driving/TiltControl.h"
#include "game/driving/VehicleAudio.h"
#include "game/driving/VehicleCameraController.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/driving/VehicleVisualEffects.h"
#include "game/driving/WheelVisuals.h"
#include "game/rules/GameManager.h"

namespace game {

namespace {
nlohmann::ordered_json carState() {
    VehicleStandardInput* bridge = VehicleStandardInput::instance.get();
    engine::VehicleController* car = bridge ? bridge->target.get() : nullptr;
    if (!car) return nullptr;
    const engine::Transform& t = car->transform();
    const glm::vec3 p = t.position();
    const glm::vec3 f = t.forward();
    const float headingDegrees = std::atan2(f.x, f.z) * 57.29578f;
    // Where the last frame's picture showed the car: between its last two physics steps. Worked
    // out the same way whether or not the frame was drawn.
    const engine::Runtime& runtime = car->runtime();
    const glm::vec3 d = runtime.motion().drawnPose(car->object(), runtime.time().stepBlend).position;
    nlohmann::ordered_json state = {{"position", {{"x", p.x}, {"y", p.y}, {"z", p.z}}},
                                    {"drawnPosition", {{"x", d.x}, {"y", d.y}, {"z", d.z}}},
                                    {"heading", headingDegrees},
                                    {"speed", car->forwardSpeed()}};
    // What the drift counter reads: past 0.7 the car counts as drifting.
    if (const auto* audio = car->object().getComponent<VehicleAudio>()) {
        state["skidRatio"] = audio->skidRatio();
        state["tempDrift"] = audio->tempDrift;
    }
    return state;
}
}  // namespace

void RegisterDrivingModule(engine::Runtime& runtime) {
    auto& types = runtime.types();
    VehicleStandardInput::Register(types);
    Steering::Register(types);
    TiltControl::Register(types);
    ArrowControl::Register(types);
    GameUIManager::Register(types);
    VehicleAudio::Register(types);
    VehicleVisualEffects::Register(types);
    DesktopControls::Register(types);
    WheelVisuals::Register(types);
    CompleteAnimation::Register(types);
    TextAnim::Register(types);
    VehicleCameraController::Register(types);
    runtime.state().add("car", carState);
    runtime.state().add("cameraView", [&runtime]() -> nlohmann::ordered_json {
        const auto* camera = runtime.findComponent<VehicleCameraController>();
        if (!camera) return nullptr;
        return {{"mode", std::string(VehicleCameraController::NameOf(camera->mode))},
                {"index", static_cast<int>(camera->mode)}};
    });
    runtime.state().add("driftPoint", []() -> nlohmann::ordered_json {
        const GameManager* referee = GameManager::instance.get();
        return referee ? nlohmann::ordered_json(referee->driftPoint) : nlohmann::ordered_json(nullptr);
    });
    runtime.state().add("wheelAngle", [] { return nlohmann::ordered_json(Steering::wheelAngle); });
    runtime.state().add("pedals", [] {
        return nlohmann::ordered_json{{"gas", VehicleStandardInput::gas},
                                      {"gasBack", VehicleStandardInput::gasBack},
                                      {"brake", VehicleStandardInput::brake},
                                      {"handbrake", VehicleStandardInput::handbrake}};
    });
}

}  // namespace game
