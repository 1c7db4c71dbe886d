#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the menu's navigation, its UI references and its sounds.
void RegisterMenuModule(engine::Runtime& runtime);

}  // namespace game
