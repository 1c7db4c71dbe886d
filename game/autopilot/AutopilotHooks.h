#pragma once

namespace engine {
class Runtime;
struct GameAutomation;
}

namespace game {

// Gives the automation driver its `autopilot` step: start makes an Autopilot in the driving
// scene (the level must be built), the status follows it until the level ends, and stop
// removes it and lets go of the controls.
void ProvideAutopilot(engine::Runtime& runtime, engine::GameAutomation& automation);

}  // namespace game
