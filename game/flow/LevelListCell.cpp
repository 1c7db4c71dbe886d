/*
 * Shows one career level in a list cell and starts that level when pressed. The list's owner calls
 * SetContext and then UpdateContent each time the cell gets an entry; the level number parsed
 * there decides the markers, the colour and whether a press counts. The unlocked level is asked
 * from the garage each time, so drawing and pressing use its current value.
 */
#include "game/flow/LevelListCell.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/LevelListScreen.h"
#include "game/flow/LoadGame.h"
#include "game/garage/Garage.h"
#include "game/shared/GameMode.h"
#include "game/shared/PersistentData.h"
#include "game/shared/UIManager.h"

namespace game {

int UnlockedCareerLevel() {
    Garage* garage = Garage::instance.get();
    return garage ? garage->unlockedCareerLevel : 1;
}

void LevelListCell::Register(engine::TypeRegistry& types) {
    types.component<LevelListCell>("LevelListCell")
        .field("label", &LevelListCell::label)
        .field("background", &LevelListCell::background)
        .field("lockObj", &LevelListCell::lockObj)
        .field("tickObject", &LevelListCell::tickObject)
        .field("button", &LevelListCell::button)
        .field("currentIndex", &LevelListCell::currentIndex)
        .operation("OnPressedCell", &LevelListCell::OnPressedCell)
        .operation("LoadGame", &LevelListCell::LoadGame);
}

void LevelListCell::awake() {
    if (!button) button = object().getComponent<engine::Button>();
    if (engine::Button* b = button.get()) {
        // The listener holds a handle rather than the bare pointer, so a press that finds the cell
        // gone does nothing.
        engine::Handle<LevelListCell> self(this);
        b->addListener([self] {
            if (LevelListCell* cell = self.get()) cell->OnPressedCell();
        });
    }
}

void LevelListCell::SetContext(engine::ScrollList& list, int entryIndex) {
    list_ = &list;
    entryIndex_ = entryIndex;
}

void LevelListCell::UpdateContent(const LevelListEntry& entry) {
    const int unlocked = UnlockedCareerLevel();
    if (engine::Text* text = label.get()) text->text = entry.Message;
    currentIndex = ParseLevelName(entry.Message);

    // The level equal to unlocked is the one to play next and gets neither marker: with 5
    // unlocked, 4 has the tick, 5 is plain and 6 has the lock.
    const bool done = currentIndex < unlocked;
    const bool locked = currentIndex > unlocked;
    if (engine::Object* lock = lockObj.get()) lock->setActive(locked);
    if (engine::Object* tick = tickObject.get()) tick->setActive(done);

    engine::ScrollList* list = list_.get();
    if (!list) return;
    if (engine::UiImage* image = background.get()) {
        const bool selected = entryIndex_ == list->selectedIndex();
        // Selection compares list positions, which count from 0, while locking compares level
        // numbers, which count from 1. A locked level stays in the idle colour even when selected.
        image->color = selected && currentIndex <= unlocked ? kSelectedColor : kIdleColor;
    }
}

void LevelListCell::OnPressedCell() {
    engine::ScrollList* list = list_.get();
    // The level is tested again here because a locked cell's button still calls this.
    if (!list || currentIndex > UnlockedCareerLevel() || UIManager::PurchasePopUpShown()) return;
    list->selectEntry(entryIndex_, LevelListScreen::kSelectSeconds);
    if (PersistentData* data = PersistentData::instance.get()) data->selectedCareerLevel = currentIndex;
    LoadGame();
}

// Has none of the checks in OnPressedCell and does not set the selected level, so a direct caller
// must see to both.
void LevelListCell::LoadGame() { startRoutine(LoadDrivingScene(runtime())); }

}  // namespace game
