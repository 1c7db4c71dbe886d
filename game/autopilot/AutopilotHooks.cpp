/*
 * Fills in three automation callbacks and adds an "autopilot" state entry, all working on one
 * shared Driver. Starting stores a fresh Autopilot's handle there, the status and the state entry
 * read through it, and stopping destroys the object and clears it. Once the component is gone the
 * status is Failed, while the state entry is null.
 */
#include "game/autopilot/AutopilotHooks.h"

#include <memory>

#include "engine/app/GameAutomation.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/autopilot/Autopilot.h"
#include "game/driving/Steering.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/flow/InstantiateManager.h"

namespace game {

namespace {
struct Driver {
    engine::Handle<Autopilot> autopilot;
};

void releaseControls() {
    VehicleStandardInput::gas = VehicleStandardInput::gasBack = 0.0f;
    VehicleStandardInput::brake = VehicleStandardInput::handbrake = 0.0f;
    Steering::wheelAngle = 0.0f;
}
}  // namespace

void ProvideAutopilot(engine::Runtime& runtime, engine::GameAutomation& automation) {
    // Each lambda holds its own copy of this pointer, so the handle lives as long as the last
    // callback. The runtime is captured by reference and must outlive the callbacks that use it.
    auto driver = std::make_shared<Driver>();
    automation.startAutopilot = [&runtime, driver]() -> engine::HostResult {
        const InstantiateManager* setUp = InstantiateManager::instance.get();
        if (runtime.activeScene() != 1 || !setUp || !setUp->car.get())
            return engine::HostResult::failure("autopilot: no player's car in this scene");
        if (Autopilot* running = driver->autopilot.get()) runtime.destroy(running->object());
        engine::Object& holder = runtime.createObject("Autopilot");
        driver->autopilot = engine::Handle<Autopilot>(&holder.addComponent<Autopilot>());
        return engine::HostResult::success();
    };
    automation.autopilotStatus = [driver]() -> engine::AutopilotStatus {
        const Autopilot* autopilot = driver->autopilot.get();
        if (!autopilot) return {engine::AutopilotProgress::Failed, "the driving scene was left"};
        switch (autopilot->progress()) {
            case Autopilot::Progress::Driving:
                return {engine::AutopilotProgress::Driving, {}};
            case Autopilot::Progress::Finished:
                return {engine::AutopilotProgress::Finished, autopilot->message()};
            // Failed leaves the switch for the return below, which also gives a result for a value
            // outside the enum.
            case Autopilot::Progress::Failed:
                break;
        }
        return {engine::AutopilotProgress::Failed, autopilot->message()};
    };
    runtime.state().add("autopilot", [driver]() -> nlohmann::ordered_json {
        const Autopilot* autopilot = driver->autopilot.get();
        if (!autopilot) return nullptr;
        return {{"progress", Autopilot::ProgressName(autopilot->progress())},
                {"hold", Autopilot::HoldName(autopilot->hold())},
                {"routeM", autopilot->routeDistanceM()},
                {"routeLengthM", autopilot->routeLengthM()},
                {"seconds", autopilot->drivingSeconds()},
                {"message", autopilot->message()}};
    });
    automation.stopAutopilot = [&runtime, driver] {
        // The object is reached through the handle, so it is destroyed before the reset. With
        // nothing driving, the controls are still zeroed.
        if (Autopilot* autopilot = driver->autopilot.get()) runtime.destroy(autopilot->object());
        driver->autopilot.reset();
        releaseControls();
    };
}

}  // namespace game
