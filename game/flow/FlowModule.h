#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the modes, the carried record, the career level list and the driving scene's
// way back, and the automation state fields `gameType` and `persistentData`.
void RegisterFlowModule(engine::Runtime& runtime);

}  // namespace game
