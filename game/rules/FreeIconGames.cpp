/*
 * Shows the Free manager's play button when the player enters the trigger and hides it on leaving;
 * both events go through one helper.
 */
#include "game/rules/FreeIconGames.h"

#include "engine/core/TypeRegistry.h"
#include "game/rules/FreeManager.h"
#include "game/rules/PlayerTag.h"

namespace game {

namespace {
void showPlayButton(bool shown) {
    FreeManager* manager = FreeManager::Instance();
    // The button handle is empty when FreeManager::start found no button, and then nothing
    // happens.
    if (engine::Button* button = manager ? manager->playButton.get() : nullptr) button->object().setActive(shown);
}
}  // namespace

void FreeIconGames::Register(engine::TypeRegistry& types) { types.component<FreeIconGames>("FreeIconGames"); }

void FreeIconGames::onTriggerEnter(engine::Object& other) {
    if (IsPlayer(other)) showPlayButton(true);
}

void FreeIconGames::onTriggerExit(engine::Object& other) {
    if (IsPlayer(other)) showPlayButton(false);
}

}  // namespace game
