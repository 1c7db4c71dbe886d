/*
 * Supplies the career carousel with its entries and fills its cells on request. The entries must
 * be built before setEntries, because the list reads their count and contents back through this
 * object.
 */
#include "game/flow/LevelListScreen.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/LevelListCell.h"

namespace game {

void LevelListScreen::Register(engine::TypeRegistry& types) {
    types.component<LevelListScreen>("LevelListScreen")
        .field("scrollList", &LevelListScreen::scrollList)
        .operation("Wait", &LevelListScreen::Wait);
}

engine::ScrollList* LevelListScreen::list() {
    if (!scrollList) scrollList = object().getComponent<engine::ScrollList>();
    return scrollList.get();
}

void LevelListScreen::awake() {
    entries = BuildCareerEntries();
    if (engine::ScrollList* carousel = list()) {
        carousel->setEntries(*this);
        // Entry indices are one below level numbers: level 1 opens index 0. An unlocked value of
        // 56 would give 55, past the end, so it is held at 54, which is level 55.
        carousel->selectEntry(std::min(UnlockedCareerLevel() - 1, kCareerListEntries - 1), kSelectSeconds);
    }
    invoke("Wait", kRefreshDelaySeconds);
}

void LevelListScreen::Wait() {
    entries = BuildCareerEntries();
    if (engine::ScrollList* carousel = list()) carousel->setEntries(*this);
}

void LevelListScreen::updateContent(engine::Object& cellObject, int entryIndex) {
    if (entryIndex < 0 || std::size_t(entryIndex) >= entries.size()) return;
    LevelListCell* cell = cellObject.getComponent<LevelListCell>();
    if (!cell) cell = cellObject.getComponentInChildren<LevelListCell>(true);
    if (!cell) return;
    // The context goes first, since UpdateContent compares the cell's entry index with the list's
    // selection to choose the colour.
    if (engine::ScrollList* carousel = list()) cell->SetContext(*carousel, entryIndex);
    cell->UpdateContent(entries[std::size_t(entryIndex)]);
}

}  // namespace game
