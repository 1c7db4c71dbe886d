#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the garage and the car catalogue, and the automation state fields `garage` (while
// the menu scene has one) and `coins` (the garage's balance in the menu, the carried record's
// while driving).
void RegisterGarageModule(engine::Runtime& runtime);

}  // namespace game
