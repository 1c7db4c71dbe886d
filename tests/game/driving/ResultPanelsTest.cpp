/*
 * Runs the driving scene and checks what the player sees when a drive ends or is paused: result
 * lines, the delayed badge, frozen time and sound, and the scene that follows. The fixture's
 * fields are copied into a PersistentData object before the scene loads, so a test sets them
 * first, then starts the drive, then calls the manager or clicks a button. Time passes only
 * through explicit frames of 1/60 s, which is why waits can be checked to the exact frame. Panels
 * are chosen by index: 0 pause, 1 game over, 2 career, 3 checkpoint, 4 drift.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shared/PersistentData.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

// The real driving scene with a carried record, as the menu would have left it.
class ResultPanelsTest : public DrivingTest {
protected:
    // These reach the game only through beforeSceneLoad, so changing one after startDriving() has
    // no effect on the drive.
    bool tripled = false;
    // Levels are numbered from 1, so the last career level is 55 itself, not 54.
    int careerLevelCount = 55, checkpointLevelCount = 20;
    int selectedCareer = 1, selectedCheckpoint = 1;

    // The record has to exist before the scene's own objects start, because they take the selected
    // level and the tripling from it.
    void beforeSceneLoad() override {
        engine::Object& carried = runtime->createObject("PersistentData");
        PersistentData& data = carried.addComponent<PersistentData>();
        data.is3x = tripled;
        data.careerLevelCount = careerLevelCount;
        data.checkpointLevelCount = checkpointLevelCount;
        data.selectedCareerLevel = selectedCareer;
        data.selectedCheckpointLevel = selectedCheckpoint;
    }
    // The path is relative to Panels and must lead to an object that carries a Text component.
    std::string line(const char* path) { return object(std::string("Panels/") + path).getComponent<engine::Text>()->text; }
    engine::RectTransform& badge() { return *manager().object3x.get(); }
    // Asks for the whole hierarchy, so a badge switched on under a hidden parent does not count as
    // shown.
    bool badgeShown() { return badge().object().activeInHierarchy(); }
    engine::AudioSystem& audio() { return *runtime->service<engine::AudioSystem>(); }
};

// The total is an input of its own and is shown as passed, not added up by the panel. The rows are
// still consistent: 1234 x 10 + 12 x 10 + 1500 = 13960.
struct CareerCase {
    const char* name;
    int lights, signals, bonus, total;
    const char* lightsLine;
    const char* signalsLine;
    const char* bonusLine;
    const char* totalLine;
};

TEST_F(ResultPanelsTest, CareerLinesReadCountsTimesTenInPlainDecimalAndTheBadgeStaysHiddenWithoutThePack) {
    startDriving();
    const std::vector<CareerCase> cases{
        {"the usual level", 2, 3, 50, 100, "2 x 10", "3 x 10", "50", "100"},
        {"nothing earned", 0, 0, 0, 0, "0 x 10", "0 x 10", "0", "0"},
        {"no thousands separator", 1234, 12, 1500, 13960, "1234 x 10", "12 x 10", "1500", "13960"},
    };
    manager().ShowGameEndMenu(2);
    for (const CareerCase& c : cases) {
        // The panel stays open across the cases, so each call must replace the whole text of the
        // one before.
        manager().SetScores(c.lights, c.signals, c.bonus, c.total);
        EXPECT_EQ(line("CareerComplete/TrafficLights/Value"), c.lightsLine) << c.name;
        EXPECT_EQ(line("CareerComplete/Signals/Value"), c.signalsLine) << c.name;
        EXPECT_EQ(line("CareerComplete/Bonus/Value"), c.bonusLine) << c.name;
        EXPECT_EQ(line("CareerComplete/Total/Value"), c.totalLine) << c.name;
    }
    // Twice the badge's 1.5 s delay, so a hidden badge means it is not coming rather than not due
    // yet.
    runSeconds(3.0);
    EXPECT_FALSE(badgeShown());
}

TEST_F(ResultPanelsTest, CheckpointAndDriftLinesGoToTheirOwnPanels) {
    startDriving();
    // Three arguments pick the checkpoint overload, four the career one. Here 7 x 10 + 40 = 110.
    manager().SetScores(7, 40, 110);
    EXPECT_EQ(line("CheckpointComplete/Collected/Value"), "7 x 10");
    EXPECT_EQ(line("CheckpointComplete/Bonus/Value"), "40");
    EXPECT_EQ(line("CheckpointComplete/Total/Value"), "110");
    manager().SetDriftScores(356, 100, 456);
    EXPECT_EQ(line("DriftComplete/Points/Value"), "356");
    EXPECT_EQ(line("DriftComplete/Bonus/Value"), "100");
    EXPECT_EQ(line("DriftComplete/Total/Value"), "456");
    // The Career lines are left alone by both.
    EXPECT_EQ(line("CareerComplete/Total/Value"), "0");
}

// The flag is set between the base setup and startDriving(), the only place where it still gets
// into the carried record. Tests of this class begin with the drive already running.
class TripledPanelsTest : public ResultPanelsTest {
protected:
    void SetUp() override {
        ResultPanelsTest::SetUp();
        tripled = true;
        startDriving();
    }
    // 1.5 s of game time, less one frame: the badge is due on the next frame.
    void untilJustBeforeTheBadge() { frame(89); }
};

TEST_F(TripledPanelsTest, TheTotalShowsAsGivenAndTheBadgeArrivesOneAndAHalfSecondsAfterThePanel) {
    const float startX = badge().anchoredPosition.x;
    ASSERT_GT(startX, 0.0f) << "the badge waits aside, to the right";
    manager().ShowGameEndMenu(2);
    // The caller has tripled already: (20 + 30 + 50) x 3 = 300. Tripling again in the panel would
    // show 900.
    manager().SetScores(2, 3, 50, 300);
    EXPECT_EQ(line("CareerComplete/Total/Value"), "300");
    untilJustBeforeTheBadge();
    EXPECT_FALSE(badgeShown());
    // An exact comparison, since nothing may move the badge before it appears.
    EXPECT_EQ(badge().anchoredPosition.x, startX);
    frame();
    EXPECT_TRUE(badgeShown());
    frame(6);
    // In-back pulls back before it moves in.
    EXPECT_GT(badge().anchoredPosition.x, startX);
    // With the six frames above, 0.4 s have passed since the badge appeared, enough for the slide
    // to end at its resting place of -75.
    runSeconds(0.3);
    EXPECT_FLOAT_EQ(badge().anchoredPosition.x, -75.0f);
}

TEST_F(TripledPanelsTest, TheDriftBonusStaysAtOneHundredWhenTheTotalIsTripled) {
    manager().ShowGameEndMenu(4);
    // Only the total carries the factor: (200 + 100) x 3 = 900, while the bonus line keeps its
    // 100.
    manager().SetDriftScores(200, 100, 900);
    EXPECT_EQ(line("DriftComplete/Bonus/Value"), "100");
    EXPECT_EQ(line("DriftComplete/Total/Value"), "900");
    // 1.5 s of waiting plus 0.5 s, which leaves the slide time to finish.
    runSeconds(2.0);
    EXPECT_TRUE(badgeShown());
    EXPECT_FLOAT_EQ(badge().anchoredPosition.x, -75.0f);
}

TEST_F(TripledPanelsTest, TheBadgeWaitsInGameTimeSoAPauseHoldsItBack) {
    manager().ShowGameEndMenu(3);
    manager().SetScores(3, 40, 210);
    frame(30);
    // Sets the scale directly instead of calling Pause(), so only the clock can hold the badge
    // back, not a panel or hidden controls.
    runtime->time().timeScale = 0.0f;
    frame(600);  // ten seconds of frames at time scale 0
    EXPECT_FALSE(badgeShown());
    runtime->time().timeScale = 1.0f;
    frame(59);  // 0.5 s + 1 s: due on the next frame
    EXPECT_FALSE(badgeShown());
    frame();
    EXPECT_TRUE(badgeShown());
}

// ---- pause, resume and the ways out

TEST_F(ResultPanelsTest, PauseFreezesTheGameAndResumeUndoesItOnlyWhilePaused) {
    startDriving();
    manager().Resume();  // not paused: nothing at all
    EXPECT_FALSE(active("Panels/Pause"));
    EXPECT_TRUE(active("Controls"));
    EXPECT_EQ(runtime->time().timeScale, 1.0f);

    manager().Pause();
    EXPECT_TRUE(active("Panels/Pause"));
    EXPECT_FALSE(active("Controls"));
    EXPECT_TRUE(audio().paused());
    EXPECT_EQ(runtime->time().timeScale, 0.0f);
    const double frozenAt = runtime->time().time;
    // Frames go on running at scale 0 but add nothing to game time. The Resume click below depends
    // on that: buttons must still answer while the game is frozen.
    frame(30);
    EXPECT_EQ(runtime->time().time, frozenAt);

    click("Panels/Pause/Resume");
    EXPECT_FALSE(active("Panels/Pause"));
    EXPECT_TRUE(active("Controls"));
    EXPECT_FALSE(audio().paused());
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    frame(30);
    EXPECT_GT(runtime->time().time, frozenAt);
}

TEST_F(ResultPanelsTest, ResumeOverAnEndPanelChangesNothing) {
    startDriving();
    manager().ShowGameEndMenu(1);
    // Acting here would bring the driving controls back on top of the end panel.
    manager().Resume();
    EXPECT_TRUE(active("Panels/GameOver"));
    EXPECT_FALSE(active("Controls"));
    EXPECT_FALSE(active("Panels/Pause"));
}

TEST_F(ResultPanelsTest, EscapeTogglesThePauseButNeverOverAnEndPanel) {
    startDriving();
    // Press and release get a frame each, so that the next tap is seen as a new press and not as
    // the key still being held.
    const auto tap = [this] {
        input->pressKey("Escape");
        frame();
        input->releaseKey("Escape");
        frame();
    };
    tap();
    EXPECT_TRUE(active("Panels/Pause"));
    tap();
    EXPECT_FALSE(active("Panels/Pause"));
    EXPECT_TRUE(active("Controls"));
    manager().ShowGameEndMenu(1);
    tap();
    EXPECT_FALSE(active("Panels/Pause"));
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    EXPECT_FALSE(active("Controls"));
}

TEST_F(ResultPanelsTest, WithoutAPausePanelPauseAndResumeDoNothing) {
    startDriving();
    // Emptying slot 0 leaves the manager with no pause panel. Pause() must then not stop time,
    // because there would be no Resume button to start it again.
    manager().gameEndUI[0] = {};
    manager().Pause();
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    EXPECT_TRUE(active("Controls"));
    EXPECT_FALSE(audio().paused());
    runtime->time().timeScale = 0.0f;  // paused by something else
    manager().Resume();
    EXPECT_EQ(runtime->time().timeScale, 0.0f);
}

TEST_F(ResultPanelsTest, AnEndPanelLeavesTheWorldRunning) {
    startDriving();
    for (int index : {1, 2, 3, 4}) {
        manager().ShowGameEndMenu(index);
        EXPECT_TRUE(manager().gameEndUI[static_cast<std::size_t>(index)]->activeSelf()) << index;
    }
    EXPECT_FALSE(active("Controls"));
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    EXPECT_FALSE(audio().paused());
    // Index 9 lies past the end of the panels and -1 before the start, so both bounds are covered.
    manager().ShowGameEndMenu(9);  // no such panel: the controls go, nothing breaks
    manager().ShowGameEndMenu(-1);
    EXPECT_FALSE(active("Panels/Pause"));
}

TEST_F(ResultPanelsTest, ResultTitlesPopInWhenTheirPanelShows) {
    startDriving();
    for (const char* name : {"GameOver", "CareerComplete", "CheckpointComplete", "DriftComplete"}) {
        // A title waits at scale zero from the start of the drive, so it cannot flash at full size
        // in the frame its panel opens.
        engine::Transform& title = object(std::string("Panels/") + name + "/Title").transform();
        EXPECT_EQ(title.localScale, glm::vec3(0.0f)) << name;
    }
    manager().ShowGameEndMenu(3);
    engine::Transform& title = object("Panels/CheckpointComplete/Title").transform();
    // Caught in the middle of the pop. The second wait brings the total to 0.55 s, by which the
    // scale must have landed on exactly 1.
    runSeconds(0.25);
    EXPECT_GT(title.localScale.x, 0.0f);
    EXPECT_LT(title.localScale.x, 1.0f);
    runSeconds(0.3);
    EXPECT_EQ(title.localScale, glm::vec3(1.0f));
    // The pause title shows at once: its panel freezes the game clock the pop would run on.
    EXPECT_EQ(object("Panels/Pause/Title").transform().localScale, glm::vec3(1.0f));
}

TEST_F(ResultPanelsTest, ASignalKeepsBlinkingAndSoundingBehindTheGameOverPanel) {
    startDriving();
    manager().SignalLeft();
    manager().ShowGameEndMenu(1);
    engine::Object& lamp = object("Car/LampLeft");
    const auto* sound = object("Car/SignalSound").getComponent<engine::AudioSource>();
    // Read after the panel opens and compared below, so the test asks only for a flip and does not
    // depend on which phase the blink was in.
    const bool litAtEnd = lamp.activeSelf();
    frame(24);  // one blink half-period of game time
    EXPECT_NE(lamp.activeSelf(), litAtEnd);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(manager().buttonPressedLeft);
}

TEST_F(ResultPanelsTest, RestartFromThePauseBuildsAFreshDriveAtFullSpeedWithSound) {
    startDriving();
    // A handle, not an address: the fresh interface may well reuse the old one's memory.
    const engine::Handle<GameUIManager> before = GameUIManager::instance;
    manager().Pause();
    click("Panels/Pause/Restart");
    // The scene change has taken effect after this frame. Objects must be looked up again from
    // here on, since those of the old drive are gone.
    frame();
    EXPECT_EQ(runtime->activeScene(), 1);
    ASSERT_TRUE(GameUIManager::instance);
    EXPECT_FALSE(before) << "the old drive's interface is gone";
    // Time scale and audio pause belong to the runtime, not to the scene, so a reload alone would
    // carry the freeze into the new drive.
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    EXPECT_FALSE(audio().paused());
    EXPECT_FALSE(active("Panels/Pause"));
    EXPECT_TRUE(active("Controls"));
    const double t = runtime->time().time;
    frame(10);
    EXPECT_GT(runtime->time().time, t);
}

TEST_F(ResultPanelsTest, MainMenuFromThePauseOpensAnUnpausedMenu) {
    startDriving();
    manager().Pause();
    click("Panels/Pause/MainMenu");
    frame();
    // Scene 0 is the menu and scene 1 the drive.
    EXPECT_EQ(runtime->activeScene(), 0);
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    EXPECT_FALSE(audio().paused());
}

// The selected level goes up by one while it is below count. At count it stays and the menu opens
// instead: 54 of 55 gives scene 1 with level 55, and 55 of 55 gives scene 0, still with level 55.
struct NextLevelCase {
    const char* name;
    bool career;
    int selected, count;
    int expectedScene;
    int expectedSelected;
};

// GoogleTest finds this through argument-dependent lookup and prints a failing case by its name
// instead of as raw bytes.
void PrintTo(const NextLevelCase& c, std::ostream* out) { *out << c.name; }

// The fixture is already a ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class NextLevelTest : public ResultPanelsTest, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelTest, TheNextLevelReloadsTheDriveAndTheLastOneLeadsToTheMenu) {
    const NextLevelCase& c = GetParam();
    (c.career ? selectedCareer : selectedCheckpoint) = c.selected;
    (c.career ? careerLevelCount : checkpointLevelCount) = c.count;
    startDriving();
    const engine::Handle<GameUIManager> before = GameUIManager::instance;
    c.career ? manager().NextLevelCareer() : manager().NextLevelCp();
    frame();
    EXPECT_EQ(runtime->activeScene(), c.expectedScene);
    // Read after the scene change, which the carried record has to survive for the choice of level
    // to reach the next drive.
    PersistentData& data = *PersistentData::instance.get();
    EXPECT_EQ(c.career ? data.selectedCareerLevel : data.selectedCheckpointLevel, c.expectedSelected);
    // The other mode's level is never touched.
    EXPECT_EQ(c.career ? data.selectedCheckpointLevel : data.selectedCareerLevel, 1);
    if (c.expectedScene == 1) {
        EXPECT_FALSE(before) << "the drive was rebuilt";
        EXPECT_TRUE(GameUIManager::instance);
    }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Levels, NextLevelTest,
                         ::testing::Values(NextLevelCase{"CareerFirst", true, 1, 55, 1, 2},
                                           NextLevelCase{"CareerBeforeLast", true, 54, 55, 1, 55},
                                           NextLevelCase{"CareerLast", true, 55, 55, 0, 55},
                                           NextLevelCase{"CheckpointFirst", false, 1, 20, 1, 2},
                                           NextLevelCase{"CheckpointLast", false, 20, 20, 0, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
