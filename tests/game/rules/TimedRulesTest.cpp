/*
 * Starts levels in the career, checkpoint, drift and free modes and checks what the rules do to
 * the interface, the coins and the saved record. A checkpoint level is driven by one NextPoint
 * call for each marker, a timed run by letting frames pass, and the outcome is then read from the
 * panels, the record in memory and its stored copy. Panel 1 goes with a timeout, 3 with a
 * completed checkpoint level and 4 with a finished drift run. Tests that loop over cases call
 * startLevel for each row, so a row relies on it to replace what the row before left behind.
 */
#include <gtest/gtest.h>

#include "tests/game/rules/RulesFixture.h"

namespace game::testing {
namespace {

using GameType = GameMode::GameType;

class TimedRulesTest : public RulesTest {
protected:
    glm::vec3 markerAt() { return marker->transform().position(); }
};

TEST_F(TimedRulesTest, EachModePreparesItsOwnInterface) {
    const struct {
        GameType mode;
        bool timerShown, driftTextShown, signalButtonsShown;
        // How many entries levelTypeDelegate must hold once the level has started; free mode
        // registers none.
        std::size_t checks;
        float timerSeconds;
    } cases[] = {
        {GameType::Career, false, false, true, 2, 0.0f},
        {GameType::Checkpoint, true, false, false, 1, 45.0f},
        {GameType::Drift, true, true, false, 1, 50.0f},
        {GameType::Free, false, false, true, 0, 0.0f},
    };
    for (const auto& c : cases) {
        // Every row passes 45 seconds, but only the checkpoint row may use it: drift keeps its own
        // 50 and the untimed modes stay at 0.
        startLevel({.mode = c.mode, .cpLevelTimeSeconds = 45.0f});
        const std::string mode(GameMode::NameOf(c.mode));
        EXPECT_EQ(ui->timer->activeSelf(), c.timerShown) << mode;
        EXPECT_EQ(ui->driftText->object().activeSelf(), c.driftTextShown) << mode;
        EXPECT_EQ(ui->signalLeftButton->object().activeSelf(), c.signalButtonsShown) << mode;
        EXPECT_EQ(ui->signalRightButton->object().activeSelf(), c.signalButtonsShown) << mode;
        EXPECT_EQ(rules->levelTypeDelegate.size(), c.checks) << mode;
        EXPECT_FLOAT_EQ(rules->timer, c.timerSeconds) << mode;
        // Addresses are compared, so the rules must hold this very image and not merely one that
        // looks the same.
        if (c.timerShown) EXPECT_EQ(&rules->timerImg->object(), runtime->findByPath("Controls/Timer/Fill")) << mode;
    }
}

TEST_F(TimedRulesTest, EachMarkerMovesTheBeaconOnAndTheLastCompletes) {
    startLevel({.mode = GameType::Checkpoint, .levelBonus = 100, .checkpoints = 3});
    rules->NextPoint();
    EXPECT_EQ(markerAt(), glm::vec3(0.0f, 0.0f, 60.0f));
    rules->NextPoint();
    EXPECT_EQ(markerAt(), glm::vec3(0.0f, 0.0f, 90.0f));
    EXPECT_TRUE(rules->updateControl);
    // The third call finds no further marker, so it hides the marker and completes the level
    // instead of moving on.
    rules->NextPoint();
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(panelShown(3));
    EXPECT_TRUE(rules->cpFinished);
    EXPECT_FALSE(rules->updateControl);
    EXPECT_EQ(ui->collectedItems->text, "3 x 10");
    EXPECT_EQ(ui->bonusTxtCp->text, "100");
    // Three markers at 10 coins make 30, and the level bonus of 100 brings the total to 130.
    EXPECT_EQ(ui->totalTxtCp->text, "130");
    EXPECT_EQ(record->playerCoin, 130);
    EXPECT_EQ(storedRecord().playerCoin, 130);
    EXPECT_EQ(ADManager::currentAD, ADName::GameCompleteAD);
    frame(10);
    EXPECT_FALSE(panelShown(1)) << "the countdown stops with the success";
}

TEST_F(TimedRulesTest, ACompletedCheckpointLevelRaisesTheUnlockedLevelOrStartsTheRoundAgain) {
    const struct {
        int selected, unlocked;
        bool is3x;
        // The pay is the bonus of 90 plus 3 x 10, so 120, and is3x triples the whole sum to 360.
        // The unlocked level rises from its own value and not from the selected one (2 played with
        // 4 unlocked gives 5), while playing level 5 of 5 resets it to 1 even when only 2 were
        // unlocked.
        int unlockedAfter, paid;
    } cases[] = {
        {1, 1, false, 2, 120},  // a bonus of 90 and three markers
        {2, 4, false, 5, 120},  // whichever level was played
        {5, 5, false, 1, 120},  // the last of five starts the round again
        {5, 2, true, 1, 360},
    };
    for (const auto& c : cases) {
        startLevel({.mode = GameType::Checkpoint, .selectedLevel = c.selected, .unlockedLevel = c.unlocked,
                    .levelCount = 5, .is3x = c.is3x, .levelBonus = 90});
        for (int i = 0; i < 3; ++i) rules->NextPoint();
        EXPECT_EQ(record->unlockedCheckpoint, c.unlockedAfter) << c.selected << "/" << c.unlocked;
        EXPECT_EQ(storedRecord().unlockedCheckpoint, c.unlockedAfter);
        EXPECT_EQ(record->playerCoin, c.paid);
    }
}

TEST_F(TimedRulesTest, TheCountdownRunsOnGameTimeAndEndsInFailure) {
    // With a limit of 2 seconds, one second leaves the fill at half. The 300 paused frames must
    // use up nothing, so 1.95 seconds of game time still run and 2.05 do not.
    startLevel({.mode = GameType::Checkpoint, .coins = 5, .cpLevelTimeSeconds = 2.0f});
    runSeconds(1.0);
    EXPECT_NEAR(fill(), 0.5f, 0.01f);
    runtime->time().timeScale = 0.0f;  // the pause menu
    frame(300);
    EXPECT_NEAR(fill(), 0.5f, 0.01f);
    EXPECT_TRUE(rules->updateControl);
    runtime->time().timeScale = 1.0f;
    runSeconds(0.95);
    EXPECT_TRUE(rules->updateControl);
    runSeconds(0.1);
    EXPECT_FALSE(rules->updateControl);
    EXPECT_TRUE(panelShown(1));
    EXPECT_EQ(ui->gameOverReason->text, "Time is up!");
    EXPECT_EQ(rules->outcome().reasonKey, "timeIsUp");
    EXPECT_EQ(rules->timer, 0.0f);
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_EQ(record->playerCoin, 5);
    // A failed level pays nothing and also writes no save, so the 5 coins exist only in the record
    // in memory.
    EXPECT_FALSE(saved->hasGameData());
}

TEST_F(TimedRulesTest, AMarkerReachedAfterTheTimeIsUpCountsForNothing) {
    // With two markers, one in time leaves a single one to go, so a late call that still counted
    // would complete the level and show panel 3.
    startLevel({.mode = GameType::Checkpoint, .cpLevelTimeSeconds = 0.5f, .checkpoints = 2});
    rules->NextPoint();
    runSeconds(0.6);
    ASSERT_TRUE(panelShown(1));
    const glm::vec3 before = markerAt();
    rules->NextPoint();
    rules->NextPoint();
    EXPECT_EQ(markerAt(), before);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_FALSE(panelShown(3));
    EXPECT_FALSE(rules->cpFinished);
    // The marker reached in time pays nothing either, because coins are granted only on
    // completion.
    EXPECT_EQ(record->playerCoin, 0);
    EXPECT_EQ(record->unlockedCheckpoint, 1);
}

TEST_F(TimedRulesTest, ADriftRunLastsFiftySecondsOfGameTime) {
    startLevel({.mode = GameType::Drift});
    // The pause comes first, so these 120 frames would shorten the run if the countdown followed
    // real time; 49.9 and then 50.1 seconds of game time bracket the end.
    runtime->time().timeScale = 0.0f;
    frame(120);
    runtime->time().timeScale = 1.0f;
    runSeconds(49.9);
    EXPECT_TRUE(rules->updateControl);
    runSeconds(0.2);
    EXPECT_FALSE(rules->updateControl);
    EXPECT_TRUE(panelShown(4));
    EXPECT_EQ(rules->outcome().state, LevelOutcome::State::Success);
}

TEST_F(TimedRulesTest, ADriftRunPaysItsPointsAndAHundred) {
    const struct {
        int driftPoint;
        bool is3x;
        // Points and the bonus of 100 are added before tripling: 40 points pay 140, or 420 with
        // is3x. Starting from 1000 coins shows that the pay is added to the balance and does not
        // replace it.
        int paid;
    } cases[] = {{0, false, 100}, {0, true, 300}, {40, false, 140}, {40, true, 420}};
    for (const auto& c : cases) {
        startLevel({.mode = GameType::Drift, .is3x = c.is3x, .coins = 1000});
        rules->driftPoint = c.driftPoint;
        // The countdown continues from the fill itself, so 0.0001 of fifty seconds leaves 5
        // milliseconds, which a single frame uses up.
        rules->timerImg->fillAmount = 0.0001f;  // the last moment of the run
        frame();
        EXPECT_TRUE(panelShown(4));
        EXPECT_EQ(ui->pointDrift->text, std::to_string(c.driftPoint));
        EXPECT_EQ(ui->bonusTxtDrift->text, "100") << "the bonus shown is 100 even when tripled";
        EXPECT_EQ(ui->totalTxtDrift->text, std::to_string(c.paid));
        EXPECT_EQ(record->playerCoin, 1000 + c.paid);
        EXPECT_EQ(storedRecord().playerCoin, 1000 + c.paid);
        EXPECT_EQ(ADManager::currentAD, ADName::GameCompleteAD);
    }
}

TEST_F(TimedRulesTest, FreeRoamNeverEnds) {
    startLevel({.mode = GameType::Free});
    // Both flags stay raised for the whole two seconds, and still none of the five panels may
    // open.
    rules->isCarHit = true;
    RoadCheck::outOfRoad = true;
    runSeconds(2.0);
    EXPECT_TRUE(rules->updateControl);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(panelShown(i));
}

}  // namespace
}  // namespace game::testing
