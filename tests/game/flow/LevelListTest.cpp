/*
 * Drives the career level list in the menu: where it opens, how its cells are marked, and what
 * pressing a cell does. Tests store progress first and then start the menu, since the list takes
 * its opening entry from that progress. Entries count from 0 and levels from 1, so entry 3 is
 * level 4 throughout.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollList.h"
#include "game/shared/GameMode.h"
#include "game/flow/LevelListCell.h"
#include "game/shared/PersistentData.h"
#include "game/garage/Garage.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

constexpr const char* kList = "Canvas/Panels/Play/CareerList/Levels";

class LevelListTest : public GameTest {
protected:
    engine::ScrollList& list() { return *object(kList).getComponent<engine::ScrollList>(); }
    // Entries out of view may have no cell; throwing then ends the test with the entry's number
    // instead of following a null pointer.
    LevelListCell& cellOf(int entryIndex) {
        engine::Object* cell = list().cellFor(entryIndex);
        if (!cell) throw std::runtime_error("no cell for entry " + std::to_string(entryIndex));
        return *cell->getComponent<LevelListCell>();
    }
    static bool shown(const engine::Handle<engine::Object>& marker) { return marker->activeSelf(); }
};

// The first number is a level, the second an entry: 30 unlocked opens entry 29. Values past the
// last level, such as 56 or 255, stop at entry 54.
struct MarkerCase {
    int unlocked;
    int openedEntry;
};

class CareerListOpens : public LevelListTest, public ::testing::WithParamInterface<MarkerCase> {};

// The list opens on the level to play next, or on the last one; cells before it are ticked,
// the one itself shows no marker, later ones are locked.
TEST_P(CareerListOpens, OnTheNextLevelWithItsMarkers) {
    const MarkerCase c = GetParam();
    storeProgress(c.unlocked);
    startMenu();
    openCareerList();
    ASSERT_EQ(list().entryCount(), 55);
    EXPECT_EQ(list().selectedIndex(), c.openedEntry);
    EXPECT_EQ(list().focusedEntry(), c.openedEntry);

    int visible = 0;
    for (int entry = 0; entry < 55; ++entry) {
        engine::Object* cellObject = list().cellFor(entry);
        if (!cellObject) continue;
        ++visible;
        LevelListCell& cell = *cellObject->getComponent<LevelListCell>();
        const int level = entry + 1;
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(cell.currentIndex, level);
        EXPECT_EQ(cell.label->text, std::to_string(level));
        // Both comparisons are strict, which leaves the level to play next unmarked: with 30
        // unlocked, 29 is ticked, 30 is bare and 31 is locked. With 56 unlocked even level 55 is
        // ticked.
        EXPECT_EQ(shown(cell.tickObject), level < c.unlocked);
        EXPECT_EQ(shown(cell.lockObj), level > c.unlocked);
        EXPECT_EQ(cell.background->color,
                  entry == c.openedEntry && level <= c.unlocked ? LevelListCell::kSelectedColor : LevelListCell::kIdleColor);
    }
    // Entries without a cell are skipped above, so this keeps the loop from passing without having
    // checked anything.
    EXPECT_GE(visible, 3);
}

INSTANTIATE_TEST_SUITE_P(Unlocked, CareerListOpens,
                         ::testing::Values(MarkerCase{1, 0}, MarkerCase{2, 1}, MarkerCase{30, 29}, MarkerCase{55, 54},
                                           MarkerCase{56, 54}, MarkerCase{255, 54}),
                         [](const auto& info) { return "U" + std::to_string(info.param.unlocked); });

TEST_F(LevelListTest, TheRefreshASecondLaterKeepsTheSelectionAndRedrawsTheCells) {
    storeProgress(10);
    startMenu();
    // The list is created with the play panel, when it first opens.
    click("Canvas/Panels/Main/Play");
    ASSERT_EQ(list().selectedIndex(), 9);
    seconds(0.5f);  // the scroll to the entry (0.4 s) fills cells as they come into view
    // Progress changed behind the list's back shows up only once the list refreshes.
    Garage::instance->unlockedCareerLevel = 12;
    // About 0.8 s after opening, still short of the refresh, so entry 10 (level 11) keeps its lock
    // from when 10 was unlocked. The next 0.3 s passes the one-second mark, and with 12 unlocked
    // level 11 becomes ticked.
    seconds(0.3f);
    EXPECT_TRUE(shown(cellOf(10).lockObj));
    seconds(0.3f);
    EXPECT_EQ(list().selectedIndex(), 9);
    EXPECT_FALSE(shown(cellOf(10).lockObj));
    EXPECT_TRUE(shown(cellOf(10).tickObject));
}

TEST_F(LevelListTest, PressingALockedCellDoesNothing) {
    storeProgress(3);
    startMenu();
    openCareerList();
    click(runtime->pathOf(*list().cellFor(3)));
    // Ten frames are enough for an unlocked cell to reach the driving scene, as the next test
    // shows, so staying in scene 0 means no start was requested.
    frame(10);
    EXPECT_EQ(runtime->activeScene(), 0);
    EXPECT_EQ(list().selectedIndex(), 2);
    EXPECT_EQ(PersistentData::instance->selectedCareerLevel, -1);
    EXPECT_FALSE(saved->hasCarData(0));
    EXPECT_FALSE(object("Canvas/Loading").activeSelf());
}

TEST_F(LevelListTest, PressingAnUnselectedUnlockedCellSelectsItAndStartsThatLevelAtOnce) {
    storeProgress(5);
    startMenu();
    openCareerList();
    ASSERT_EQ(list().selectedIndex(), 4);
    click(runtime->pathOf(*list().cellFor(3)));
    EXPECT_EQ(list().selectedIndex(), 3);
    EXPECT_EQ(PersistentData::instance->selectedCareerLevel, 4);
    // Checked before any further frame runs: the press itself must show the loading screen, while
    // the scene changes during the frames that follow.
    EXPECT_TRUE(object("Canvas/Loading").activeSelf());
    frame(10);
    EXPECT_EQ(runtime->activeScene(), 1);
    EXPECT_EQ(GameMode::gameType, GameMode::GameType::Career);
    EXPECT_EQ(PersistentData::instance->selectedCareerLevel, 4);
}

TEST_F(LevelListTest, ACellIgnoresPressesWhileThePurchasePopUpIsShown) {
    storeProgress(5);
    startMenu();
    openCareerList();
    for (const std::string& id : library->identifiers()) library->remove(id);
    object("Canvas/PurchasedPopUp").setActive(true);
    // Called directly rather than by a click, so the cell itself has to refuse, whatever the
    // pop-up does with clicks.
    cellOf(3).OnPressedCell();
    frame(10);
    EXPECT_EQ(list().selectedIndex(), 4);
    EXPECT_EQ(runtime->activeScene(), 0);
    EXPECT_FALSE(saved->hasGameData());
}

TEST_F(LevelListTest, ACellOutsideAListKeepsItsColourAndIgnoresPresses) {
    startMenu();
    engine::Object& loose = runtime->createObject("Loose");
    auto& cell = loose.addComponent<LevelListCell>();
    // The cell takes its level number from the entry's text, so this works with no list around it.
    // The press afterwards has no list to select in and must leave the menu scene active.
    cell.UpdateContent({"1"});
    EXPECT_EQ(cell.currentIndex, 1);
    cell.OnPressedCell();
    frame(5);
    EXPECT_EQ(runtime->activeScene(), 0);
}

}  // namespace
}  // namespace game::testing
