#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Gives the runtime its AutopilotDriver, the `autopilot` field of the state line (while an
// autopilot drives) and the script step
//
//     autopilot [timeout Ns]
//
// which drives the player's car to the finish and prints {"autopilot":"finished","seconds":S};
// it fails when the drive fails or takes longer than the timeout (300 s unless given), counted
// in frame time.
void RegisterAutopilotModule(engine::Runtime& runtime);

}  // namespace game
