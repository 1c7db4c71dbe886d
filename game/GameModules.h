#pragma once

#include <functional>

namespace engine {
class Runtime;
}

namespace game {

// Registers every game component and asset type and the game's state fields with the runtime:
// the one list the game binary and the benchmarks share. `lookUp` reads the desktop's locale
// (std::getenv in the game).
void RegisterGameModules(engine::Runtime& runtime, const std::function<const char*(const char*)>& lookUp);

}  // namespace game
