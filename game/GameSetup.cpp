#include "game/GameSetup.h"

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"

namespace game {

void setUpGame(engine::Application& app) {
    (void)app;
}

}  // namespace game
