/*
 * Runs the shared registration list on the application's runtime, with the process environment as
 * locale lookup.
 */
#include "game/GameSetup.h"

#include <cstdlib>

#include "engine/app/Application.h"
#include "game/GameModules.h"

namespace game {

void setUpGame(engine::Application& app) { RegisterGameModules(app.runtime(), std::getenv); }

}  // namespace game
