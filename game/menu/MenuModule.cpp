#include "game/menu/MenuModule.h"

#include "engine/core/Runtime.h"
#include "game/menu/MainMenu.h"
#include "game/shared/SoundManager.h"
#include "game/shared/UIManager.h"

namespace game {

void RegisterMenuModule(engine::Runtime& runtime) {
    UIManager::Register(runtime.types());
    SoundManager::Register(runtime.types());
    MainMenu::Register(runtime.types());
}

}  // namespace game
