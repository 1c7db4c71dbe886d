/*
 * Follows the menu's mode and level buttons from the press to the scene that loads, checking the
 * static GameMode::gameType, the saved records and the PersistentData that is carried along. Most
 * tests store any progress first, start the menu so that it reads it, then press a button or call
 * GameMode directly. The static mode and the carried record both outlive a scene load, so the
 * later tests check which of the two a return to the menu resets: the mode goes back to Career,
 * the record stays.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "game/shared/GameMode.h"
#include "game/shared/PersistentData.h"
#include "game/shared/Constants.h"
#include "game/garage/Garage.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

using GameType = GameMode::GameType;

class GameModeTest : public GameTest {
protected:
    GameMode& modes() { return *object("Managers").getComponent<GameMode>(); }
    // The wait lets the slide finish: seconds(0.6f) runs int(36) + 1 = 37 frames, one more than
    // the time strictly needs.
    void openPlayPanel() {
        click("Canvas/Panels/Main/Play");
        seconds(0.6f);
    }
    float playPanelX() { return object("Canvas/Panels/Play").getComponent<engine::RectTransform>()->anchoredPosition.x; }
};

struct ModeCase {
    const char* button;
    GameType type;
};

class ModeButtons : public GameModeTest, public ::testing::WithParamInterface<ModeCase> {};

// The whole way in, in the frame of the press: the mode is set, the loading panel is shown, the
// records are on disk and the carried record holds the garage's values, while the menu is
// still the scene on show. The fill then follows the load over several frames.
TEST_P(ModeButtons, StartTheDrivingSceneWithTheSavesWrittenInTheFrameTheLoadBegins) {
    // Progress is stored before startMenu because the garage reads the records as the menu loads.
    // Each value differs from its default so that it can be recognised later in the carried
    // record.
    storeProgress(7, 3, 1234);
    saved->writeCarData(0, [] {
        CarDataSlots slots;
        slots.isCarUnlocked = true;
        slots.rimIndex = 2;
        slots.colorIndex = 5;
        slots.isBrakeUpgraded = true;
        return slots;
    }());
    startMenu();
    openPlayPanel();
    // Forgotten after the garage read them: only the press can bring them back.
    for (const std::string& id : library->identifiers()) library->remove(id);
    // Guards the premise: if a record were left here, the checks after the press would pass
    // without anything being written.
    ASSERT_FALSE(saved->hasGameData());

    click(std::string("Canvas/Panels/Play/Modes/") + GetParam().button);
    EXPECT_EQ(GameMode::gameType, GetParam().type);
    // click runs one frame after the press, and the load must not have completed in it.
    EXPECT_EQ(runtime->activeScene(), 0);
    EXPECT_TRUE(object("Canvas/Loading").activeSelf());
    EXPECT_TRUE(saved->hasGameData());
    // Car indices 0 to 16 are all written, not only the car set up above, and nothing is written
    // past the end at 17.
    for (int car = 0; car < 17; ++car) EXPECT_TRUE(saved->hasCarData(car)) << car;
    EXPECT_FALSE(saved->hasCarData(17));
    EXPECT_EQ(saved->readGameData().playerCoin, 1234);

    PersistentData& data = *PersistentData::instance;
    EXPECT_EQ(data.playerCoin, 1234);
    EXPECT_EQ(data.unlockedCareer, 7);
    EXPECT_EQ(data.unlockedCheckpoint, 3);
    EXPECT_EQ(data.currentCarWheelIndex, 2);
    EXPECT_EQ(data.currentCarColorIndex, 5);
    EXPECT_TRUE(data.isBrakeUpgraded);
    EXPECT_FALSE(data.isEngineUpgraded);
    // Checkpoint mode selects the highest unlocked checkpoint level, 3 here; Drift and Free leave
    // the selection at -1.
    EXPECT_EQ(data.selectedCheckpointLevel, GetParam().type == GameType::Checkpoint ? 3 : -1);

    std::vector<float> fills;
    engine::UiImage& fill = *object("Canvas/Loading/Bar/Fill").getComponent<engine::UiImage>();
    // The cap of 100 frames ends the loop if the load stalls, and the scene check after it then
    // fails instead of the test hanging.
    while (runtime->activeScene() == 0 && fills.size() < 100) {
        fills.push_back(fill.fillAmount);
        frame();
    }
    EXPECT_EQ(runtime->activeScene(), 1);
    // Fewer than three samples would mean the load finished almost at once, leaving no progress
    // for the bar to show.
    ASSERT_GE(fills.size(), 3u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.back(), fills.front());
    EXPECT_EQ(GameMode::gameType, GetParam().type);
    // The same address after the load shows that the record itself was carried over, not replaced
    // by a new one with equal values.
    EXPECT_EQ(PersistentData::instance.get(), &data);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeButtons,
                         ::testing::Values(ModeCase{"Checkpoint", GameType::Checkpoint},
                                           ModeCase{"Drift", GameType::Drift}, ModeCase{"Free", GameType::Free}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(GameModeTest, CareerSlidesThePlayPanelToTheLevelListAndBackWithoutLoading) {
    startMenu();
    openPlayPanel();
    // Set to another mode first, so that finding Career after the click proves the button set it.
    GameMode::gameType = GameType::Free;
    click("Canvas/Panels/Play/Modes/Career");
    EXPECT_EQ(GameMode::gameType, GameType::Career);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(playPanelX(), -1000.0f);
    click("Canvas/Panels/Play/CareerList/Back");
    seconds(0.6f);
    EXPECT_FLOAT_EQ(playPanelX(), 0.0f);
    EXPECT_EQ(runtime->activeScene(), 0);
    // Opening the level list only slides a panel; saving belongs to the start of a drive.
    EXPECT_FALSE(saved->hasGameData());
}

TEST_F(GameModeTest, ThePurchasePopUpHoldsBackCheckpointDriftAndFreeButNotCareerOrALevelButton) {
    startMenu();
    openPlayPanel();
    object("Canvas/PurchasedPopUp").setActive(true);
    // Called directly, not clicked, so the test is of the methods' own check and not of whether
    // the pop-up covers the buttons.
    modes().ModeCheckpoint();
    modes().ModeDrift();
    modes().ModeFree();
    frame(10);
    EXPECT_EQ(GameMode::gameType, GameType::Career);
    EXPECT_EQ(runtime->activeScene(), 0);
    EXPECT_FALSE(saved->hasGameData());
    EXPECT_EQ(PersistentData::instance->selectedCheckpointLevel, -1);

    modes().ModeCareer();
    seconds(0.6f);
    EXPECT_FLOAT_EQ(playPanelX(), -1000.0f);

    // StartLevel takes the level from the name of the object it sits on, so an object called 12
    // stands in for that level's button. The pop-up is still open at this point.
    engine::Object& levelButton = runtime->createObject("12");
    levelButton.addComponent<GameMode>().StartLevel();
    EXPECT_TRUE(saved->hasGameData());
    EXPECT_EQ(PersistentData::instance->selectedCareerLevel, 12);
}

struct LevelNameCase {
    const char* name;
    int level;
};

class LevelButtonNames : public GameModeTest, public ::testing::WithParamInterface<LevelNameCase> {};

// The parser is checked alone first, then through the button. The whole name must be a number:
// "3a" and "Level 3" give 0, as do an empty name and 99999999999, which is too large for an int.
TEST_P(LevelButtonNames, ChooseTheLevelOrZero) {
    EXPECT_EQ(ParseLevelName(GetParam().name), GetParam().level);
    startMenu();
    GameMode::gameType = GameType::Career;
    engine::Object& button = runtime->createObject(GetParam().name);
    button.addComponent<GameMode>().StartLevel();
    EXPECT_EQ(PersistentData::instance->selectedCareerLevel, GetParam().level);
    EXPECT_EQ(GameMode::gameType, GameType::Career);
    frame(10);
    // Level 0 does not stop the load; the driving scene opens for it as for a real level.
    EXPECT_EQ(runtime->activeScene(), 1);
}

INSTANTIATE_TEST_SUITE_P(Names, LevelButtonNames,
                         ::testing::Values(LevelNameCase{"7", 7}, LevelNameCase{"55", 55}, LevelNameCase{"Level 3", 0},
                                           LevelNameCase{"3a", 0}, LevelNameCase{"", 0},
                                           LevelNameCase{"99999999999", 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(GameModeTest, EveryMenuLoadPutsTheModeBackToCareer) {
    startMenu();
    openPlayPanel();
    click("Canvas/Panels/Play/Modes/Drift");
    frame(10);
    ASSERT_EQ(runtime->activeScene(), 1);
    EXPECT_EQ(GameMode::gameType, GameType::Drift);
    // Back the way the drive's panels go: the menu scene loaded again.
    runtime->loadScene(0);
    frame(2);
    ASSERT_EQ(runtime->activeScene(), 0);
    EXPECT_EQ(GameMode::gameType, GameType::Career);

    // Repeats the check through the immediate load, with a mode set by hand instead of by a
    // button.
    GameMode::gameType = GameType::Free;
    ASSERT_TRUE(runtime->loadSceneNow(0));
    EXPECT_EQ(GameMode::gameType, GameType::Career);
}

// Each menu load brings a new PersistentData that gives way to the first one, so what the
// driving scene wrote into the record survives the trip back.
TEST_F(GameModeTest, TheFirstPersistentDataLastsAcrossTwoMenuLoads) {
    startMenu();
    // Kept as a raw pointer to compare identity after each load; it stays usable because the
    // object is marked as kept across loads.
    PersistentData* first = PersistentData::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->object().keptAcrossLoads());
    first->playerCoin = 4321;
    for (int load = 0; load < 2; ++load) {
        runtime->loadScene(0);
        frame(2);
        EXPECT_EQ(PersistentData::instance.get(), first);
        EXPECT_EQ(first->playerCoin, 4321);
        // A count of one shows that the newcomer is really gone, not just passed over by the
        // singleton.
        EXPECT_EQ(runtime->findComponents<PersistentData>(true).size(), 1u);
        EXPECT_EQ(first->careerLevelCount, 55);
    }
}

}  // namespace
}  // namespace game::testing
