#pragma once

#include <functional>

namespace engine {
class Runtime;
}

namespace game {

// What the game's setup calls once per runtime, before the first scene loads: starts a new run
// of the text service, registers the text types and the `text` and `language` script steps,
// and hands the runtime the desktop's locale, read now through `lookUp` (std::getenv in the
// game, a table in tests).
void RegisterTextModule(engine::Runtime& runtime, const std::function<const char*(const char*)>& lookUp);

}  // namespace game
