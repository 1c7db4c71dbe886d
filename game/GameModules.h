#pragma once

#include <functional>

namespace engine {
class Runtime;
}

namespace game {

// Registers every game component and asset type, the game's services, and its state fields
// and script steps with the runtime's automation: the one list the game binary, the tools and
// the benchmarks share. `lookUp` reads the desktop's locale (std::getenv in the game).
void RegisterGameModules(engine::Runtime& runtime, const std::function<const char*(const char*)>& lookUp);

}  // namespace game
