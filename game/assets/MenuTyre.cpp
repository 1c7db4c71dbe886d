/*
 * Registers the component under the type name "MenuTyre", without adding properties.
 */
#include "game/assets/MenuTyre.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void MenuTyre::Register(engine::TypeRegistry& types) { types.component<MenuTyre>("MenuTyre"); }

}  // namespace game
