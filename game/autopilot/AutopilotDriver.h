#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Result.h"
#include "engine/core/System.h"
#include "game/autopilot/Autopilot.h"

namespace engine {
class Runtime;
}

namespace game {

// Starts, follows and stops the autopilot for the automation script's `autopilot` step and for
// the level checker. One per runtime, which owns it (as a system, taking no part in the frame)
// and hands it out as runtime.service<AutopilotDriver>().
class AutopilotDriver : public engine::System {
public:
    struct Status {
        Autopilot::Progress progress = Autopilot::Progress::Driving;
        std::string message;  // why it failed, or how it finished
    };

    explicit AutopilotDriver(engine::Runtime& runtime) : runtime_(runtime) {}

    // Makes an Autopilot in the driving scene, in place of one already driving; fails unless
    // the level is built with the player's car.
    engine::Result<> Start();
    // Failed, "the driving scene was left", once the Autopilot has gone with its scene.
    Status Follow() const;
    // Removes the Autopilot and lets go of the controls it was holding.
    void Stop();

    const Autopilot* autopilot() const { return autopilot_.get(); }

private:
    engine::Runtime& runtime_;
    engine::Handle<Autopilot> autopilot_;
};

}  // namespace game
