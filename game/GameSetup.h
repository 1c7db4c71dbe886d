#pragma once

namespace engine {
class Application;
}

namespace game {

// Registers every game component and asset type, the game's state fields and its script
// steps, before the first scene loads and the script is read.
void setUpGame(engine::Application& app);

}  // namespace game
