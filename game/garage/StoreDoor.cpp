/*
 * Keeps the runtime's one StoreDoor entry, which a menu fills with itself, callers look up, and
 * the menu empties when it goes.
 */
#include "game/garage/StoreDoor.h"

#include "engine/core/Runtime.h"

namespace game {

StoreDoor* StoreDoor::Of(const engine::Runtime& runtime) {
    StoreDoor* door = runtime.service<StoreDoor>();
    return door && door->alive() ? door : nullptr;
}

void StoreDoor::TakeCharge() { runtime().provide<StoreDoor>(this); }

void StoreDoor::LetGo() {
    // Another door may have taken over since, and its entry must stay.
    if (runtime().service<StoreDoor>() == this) runtime().provide<StoreDoor>(nullptr);
}

}  // namespace game
