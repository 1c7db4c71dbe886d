#pragma once

namespace engine {
class Application;
}

namespace game {

// Registers every game component and asset type, the game's state fields and its automation
// hooks, before the first scene loads.
void setUpGame(engine::Application& app);

}  // namespace game
