/*
 * Labels the driving scene with the current mode and the carried choices, and returns to the menu
 * on request.
 */
#include "game/flow/MenuReturn.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameMode.h"
#include "game/flow/LoadGame.h"
#include "game/flow/PersistentData.h"

namespace game {

void MenuReturn::Register(engine::TypeRegistry& types) {
    types.component<MenuReturn>("MenuReturn")
        .field("modeLabel", &MenuReturn::modeLabel)
        .operation("MainMenu", &MenuReturn::MainMenu);
}

void MenuReturn::start() {
    engine::Text* label = modeLabel.get();
    if (!label) return;
    std::string text(GameMode::NameOf(GameMode::gameType));
    // Without the carried record the label is the mode's name alone. In Career, car 2 and level 7
    // add " - car 2, level 7"; modes other than Career and Checkpoint show no level.
    if (PersistentData* data = PersistentData::instance.get()) {
        text += " - car " + std::to_string(data->ownedCarIndex);
        if (GameMode::gameType == GameMode::GameType::Career)
            text += ", level " + std::to_string(data->selectedCareerLevel);
        if (GameMode::gameType == GameMode::GameType::Checkpoint)
            text += ", level " + std::to_string(data->selectedCheckpointLevel);
    }
    label->text = text;
}

void MenuReturn::MainMenu() { runtime().loadScene(kMenuScene); }

}  // namespace game
