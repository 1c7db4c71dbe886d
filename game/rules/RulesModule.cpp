#include "game/rules/RulesModule.h"

#include "engine/core/Runtime.h"
#include "game/rules/GameManager.h"

namespace game {

void RegisterRulesModule(engine::Runtime& runtime) { GameManager::Register(runtime.types()); }

}  // namespace game
