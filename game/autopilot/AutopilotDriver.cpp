/*
 * Puts an Autopilot on an object of its own in the driving scene, reports its progress and
 * destroys it on request. The driver reaches it only through a handle, so when the scene takes the
 * object away, Follow answers Failed instead of reading a dead component.
 */
#include "game/autopilot/AutopilotDriver.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/driving/Steering.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/flow/InstantiateManager.h"

namespace game {

namespace {
void releaseControls() {
    VehicleStandardInput::gas = VehicleStandardInput::gasBack = 0.0f;
    VehicleStandardInput::brake = VehicleStandardInput::handbrake = 0.0f;
    Steering::wheelAngle = 0.0f;
}
}  // namespace

engine::Result<> AutopilotDriver::Start() {
    const InstantiateManager* setUp = InstantiateManager::instance.get();
    if (runtime_.activeScene() != 1 || !setUp || !setUp->car.get())
        return engine::fail("autopilot: no player's car in this scene");
    if (Autopilot* running = autopilot_.get()) runtime_.destroy(running->object());
    engine::Object& holder = runtime_.createObject("Autopilot");
    autopilot_ = engine::Handle<Autopilot>(&holder.addComponent<Autopilot>());
    return {};
}

AutopilotDriver::Status AutopilotDriver::Follow() const {
    const Autopilot* autopilot = autopilot_.get();
    if (!autopilot) return {Autopilot::Progress::Failed, "the driving scene was left"};
    return {autopilot->progress(), autopilot->message()};
}

void AutopilotDriver::Stop() {
    if (Autopilot* autopilot = autopilot_.get()) runtime_.destroy(autopilot->object());
    autopilot_.reset();
    // The controls are static values that do not belong to the Autopilot, so they are zeroed here
    // even when it has already gone.
    releaseControls();
}

}  // namespace game
