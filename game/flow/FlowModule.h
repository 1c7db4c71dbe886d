#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the modes, the carried record, the career level list, the driving scene's set-up
// and way back, and the automation state fields `gameType`, `persistentData` and `levelSetUp`
// (what the set-up built: level indices, the free start drawn, bonus, time, checkpoints).
void RegisterFlowModule(engine::Runtime& runtime);

}  // namespace game
