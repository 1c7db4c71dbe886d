#include "game/menu/MenuModule.h"

#include "engine/core/Runtime.h"
#include "game/menu/MainMenu.h"
#include "game/menu/SoundManager.h"
#include "game/menu/UIManager.h"

namespace game {

void RegisterMenuModule(engine::Runtime& runtime) {
    UIManager::Register(runtime.types());
    SoundManager::Register(runtime.types());
    MainMenu::Register(runtime.types());
}

}  // namespace game
