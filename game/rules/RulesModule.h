#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the level rules and the road sensors.
void RegisterRulesModule(engine::Runtime& runtime);

}  // namespace game
