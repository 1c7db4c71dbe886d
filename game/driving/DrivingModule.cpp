/*
 * Registers the driving components with the runtime's type registry and publishes the driving
 * state as named automation fields. Each field is a function that looks up its objects again
 * whenever it is called, so it follows scene changes and holds no pointer to a car or camera. A
 * field whose object is absent gives JSON null, while the wheel angle and pedals come from static
 * values and so have a figure even without a car.
 */
#include "game/driving/DrivingModule.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficNetwork.h"
#include "game/driving/ArrowControl.h"
#include "game/driving/CompleteAnimation.h"
#include "game/driving/DesktopControls.h"
#include "game/driving/GameUIManager.h"
#include "game/driving/ScoreKeeper.h"
#include "game/driving/Steering.h"
#include "game/driving/TextAnim.h"
#include "game/driving/TiltControl.h"
#include "game/driving/VehicleAudio.h"
#include "game/driving/VehicleCameraController.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/driving/VehicleVisualEffects.h"
#include "game/driving/WheelVisuals.h"

namespace game {

namespace {
// Reaches the car through the input bridge's target, so the result is null both when there is no
// bridge and when the bridge has no car.
nlohmann::ordered_json carState() {
    VehicleStandardInput* bridge = VehicleStandardInput::instance.get();
    engine::VehicleController* car = bridge ? bridge->target.get() : nullptr;
    if (!car) return nullptr;
    const engine::Transform& t = car->transform();
    const glm::vec3 p = t.position();
    const glm::vec3 f = t.forward();
    // x goes first so that the angle is measured from +Z. The result lies between -180 and 180: a
    // forward of (1, 0, 0) gives 90 and (-1, 0, 0) gives -90.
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
        // These two keys are left out altogether, not set to null, when the car has no
        // VehicleAudio.
        state["skidRatio"] = audio->skidRatio();
        state["tempDrift"] = audio->tempDrift;
    }
    return state;
}
// Gives the JSON name of a hold, or null when the car is not reported as waiting; following a
// slower lane counts as not waiting. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new one.
const char* waitingFor(engine::TrafficHold hold) {
    switch (hold) {
        case engine::TrafficHold::Car: return "car";
        case engine::TrafficHold::Player: return "player";
        case engine::TrafficHold::Light: return "light";
        case engine::TrafficHold::LaneEnd: return "laneEnd";
        case engine::TrafficHold::Junction: return "junction";
        case engine::TrafficHold::None:
        case engine::TrafficHold::SlowerLane: return nullptr;
    }
    return nullptr;
}

// Every traffic car as the player sees it, and what it is waiting for, if anything; absent where
// there are no roads for traffic (the menu).
nlohmann::ordered_json trafficState(engine::Runtime& runtime) {
    // Null means there is no road network; a network without cars gives an empty array instead.
    if (!runtime.findComponent<engine::TrafficNetwork>()) return nullptr;
    nlohmann::ordered_json cars = nlohmann::ordered_json::array();
    for (const engine::TrafficCar* car : runtime.findComponents<engine::TrafficCar>()) {
        const glm::vec3 p = car->transform().position();
        const glm::vec3 f = car->transform().forward();
        const char* waiting = waitingFor(car->hold());
        // The null name is turned into a JSON null explicitly, because building a JSON string from
        // a null char pointer is undefined behaviour. Both branches are spelled as ordered_json to
        // give the conditional one type.
        cars.push_back({{"position", {{"x", p.x}, {"y", p.y}, {"z", p.z}}},
                        {"heading", std::atan2(f.x, f.z) * 57.29578f},
                        {"speed", car->speedMps()},
                        {"waiting", waiting ? nlohmann::ordered_json(waiting) : nlohmann::ordered_json(nullptr)}});
    }
    return cars;
}
}  // namespace

// The lambdas below capture the runtime by reference, so it must outlive the automation fields
// added here. A new driving component needs its own Register call in this list.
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
    runtime.automation().addField("car", carState);
    runtime.automation().addField("traffic", [&runtime] { return trafficState(runtime); });
    runtime.automation().addField("cameraView", [&runtime]() -> nlohmann::ordered_json {
        // Searched for on each read, so the field turns null when the camera controller goes and
        // recovers when one is back.
        const auto* camera = runtime.findComponent<VehicleCameraController>();
        if (!camera) return nullptr;
        return {{"mode", std::string(VehicleCameraController::NameOf(camera->mode))},
                {"index", static_cast<int>(camera->mode)}};
    });
    runtime.automation().addField("driftPoint", [&runtime]() -> nlohmann::ordered_json {
        // Null without a score keeper, which keeps "no rules here" apart from a run with 0 points.
        const ScoreKeeper* referee = ScoreKeeper::Of(runtime);
        return referee ? nlohmann::ordered_json(referee->DriftPoints()) : nlohmann::ordered_json(nullptr);
    });
    // Static values need no lookup, so this field and the pedals are never null.
    runtime.automation().addField("wheelAngle", [] { return nlohmann::ordered_json(Steering::wheelAngle); });
    runtime.automation().addField("pedals", [] {
        return nlohmann::ordered_json{{"gas", VehicleStandardInput::gas},
                                      {"gasBack", VehicleStandardInput::gasBack},
                                      {"brake", VehicleStandardInput::brake},
                                      {"handbrake", VehicleStandardInput::handbrake}};
    });
}

}  // namespace game
