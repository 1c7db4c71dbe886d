/*
 * Exercises the turn signals, the driving prompts that reward them, and the manager calls that
 * reset input, sound and time. SignalLeft and SignalRight toggle their side and start a blink that
 * runs on game time. The blink switches a car lamp and an icon together, while the button flags
 * record which side is chosen. A prompt shown by MoveRightLeftOn compares those flags frame by
 * frame and adds a point to the GameManager's counter. The tests therefore call the manager, run a
 * known number of 1/60 s frames, and read the scene or the counter.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/rules/GameManager.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

// The icon is white while its lamp is dark and green while it is lit.
const engine::Color kWhite = engine::Color::rgba8(255, 255, 255);
const engine::Color kGreen = engine::Color::rgba8(0, 255, 0);

class SignalsTest : public DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        startDriving();
    }
    bool lamp(const char* side) { return object(std::string("Car/Lamp") + side).activeSelf(); }
    engine::Color icon(const char* side) {
        return object(std::string("Controls/Signals/Signal") + side + "/Icon").getComponent<engine::UiImage>()->color;
    }
    bool sounding() { return object("Car/SignalSound").getComponent<engine::AudioSource>()->isPlaying(); }
    // The signal points are the level rules' counter; the rules of a Free drive run no checks
    // of their own.
    GameManager& startRules() {
        // A static value, set before the GameManager is added so that the component starts out
        // under the Free rules.
        GameMode::gameType = GameMode::GameType::Free;
        return runtime->createObject("Rules").addComponent<GameManager>();
    }
};

TEST_F(SignalsTest, StartWithBothLampsDarkAndTheIconsFound) {
    EXPECT_FALSE(lamp("Left"));
    EXPECT_FALSE(lamp("Right"));
    EXPECT_EQ(manager().signalRightImg.get(), object("Controls/Signals/SignalRight/Icon").getComponent<engine::UiImage>());
    EXPECT_EQ(manager().turnLeftLight.get(), &object("Car/LampLeft"));
    EXPECT_FALSE(sounding());
}

TEST_F(SignalsTest, ASignalBlinksEveryFourTenthsOfASecondWithItsSound) {
    manager().SignalRight();
    EXPECT_TRUE(manager().buttonPressedRight);
    EXPECT_TRUE(lamp("Right"));  // starts lit
    EXPECT_EQ(icon("Right"), kGreen);
    EXPECT_TRUE(sounding());
    // 24 frames of 1/60 s are 0.4 s: the state holds until the wait is over, then flips.
    bool expected = true;
    // The flips fall on frames 24, 48, 72 and 96. An even number leaves the lamp lit, so the
    // darkness checked afterwards comes from the second press and not from the blink.
    for (int halfPeriod = 0; halfPeriod < 4; ++halfPeriod) {
        frame(23);
        EXPECT_EQ(lamp("Right"), expected) << halfPeriod;
        frame(1);
        expected = !expected;
        EXPECT_EQ(lamp("Right"), expected) << halfPeriod;
        EXPECT_EQ(icon("Right"), expected ? kGreen : kWhite) << halfPeriod;
    }
    EXPECT_FALSE(lamp("Left"));
    EXPECT_TRUE(sounding());

    manager().SignalRight();  // off: dark at once, silent
    EXPECT_FALSE(lamp("Right"));
    EXPECT_FALSE(sounding());
    // Longer than two half-periods, so a blink step still waiting when the signal went off would
    // show up by relighting the lamp.
    frame(60);
    EXPECT_FALSE(lamp("Right"));
    EXPECT_EQ(icon("Right"), kWhite);
}

TEST_F(SignalsTest, TheOtherSideTakesOverAndTheSoundRestarts) {
    manager().SignalLeft();
    frame(30);
    manager().SignalRight();
    EXPECT_FALSE(manager().buttonPressedLeft);
    EXPECT_TRUE(manager().buttonPressedRight);
    EXPECT_TRUE(lamp("Right"));
    EXPECT_TRUE(sounding());
    // The left lamp went dark at frame 24 and its next step falls at frame 48, 18 frames after the
    // switch. A left blink still alive would light the lamp there and be caught here, at frame 54.
    frame(24);  // the left routine ends at its next step, within 0.4 s
    EXPECT_FALSE(lamp("Left"));
    EXPECT_EQ(icon("Left"), kWhite);
    frame(60);
    EXPECT_FALSE(lamp("Left"));
}

TEST_F(SignalsTest, ThePausedGameFreezesTheBlink) {
    manager().SignalLeft();
    runtime->time().timeScale = 0.0f;
    // At normal speed this would cover four flips. Afterwards a full 24 frames are still needed,
    // because the frozen ones count for nothing.
    frame(100);
    EXPECT_TRUE(lamp("Left"));
    runtime->time().timeScale = 1.0f;
    frame(24);
    EXPECT_FALSE(lamp("Left"));
}

TEST_F(SignalsTest, TurnOffSignalsDarkensAndSilencesButKeepsTheButtonState) {
    manager().SignalLeft();
    frame(5);
    // The blink must end for good although the flag stays set, so the flag alone does not tell
    // whether a lamp is blinking.
    manager().TurnOffSignals();
    EXPECT_FALSE(lamp("Left"));
    EXPECT_FALSE(sounding());
    EXPECT_TRUE(manager().buttonPressedLeft);
    frame(60);
    EXPECT_FALSE(lamp("Left"));
}

TEST_F(SignalsTest, TheSignalButtonTapGoesThroughTheRealButton) {
    click("Controls/Signals/SignalLeft");
    EXPECT_TRUE(manager().buttonPressedLeft);
    EXPECT_TRUE(lamp("Left"));
}

TEST_F(SignalsTest, AnAnsweredTurnPromptEarnsOnePointOnce) {
    GameManager& rules = startRules();
    manager().MoveRightLeftOn(true);  // a left turn
    frame();
    EXPECT_EQ(rules.signalCount, 0);
    manager().SignalLeft();
    frame();
    EXPECT_EQ(rules.signalCount, 1);
    // Off, then on again with the prompt still up. A prompt pays once, however often the right
    // answer is repeated.
    manager().SignalLeft();
    frame();
    manager().SignalLeft();
    frame(5);
    EXPECT_EQ(rules.signalCount, 1);
    manager().MoveRightLeftOff();
    frame();
    EXPECT_EQ(rules.signalCount, 1);
}

TEST_F(SignalsTest, ASignalAlreadyOnScoresInThePromptsFirstFrame) {
    GameManager& rules = startRules();
    manager().SignalRight();
    frame(10);
    // The signal is compared by its state, not by the moment of the press, so one switched on
    // earlier counts. Scoring also clears the prompt's flag, which is what stops a second point.
    manager().MoveRightLeftOn(false);  // a right turn
    frame();
    EXPECT_EQ(rules.signalCount, 1);
    EXPECT_FALSE(manager().isRightImageOn);
}

TEST_F(SignalsTest, TheWrongSideEarnsNothing) {
    GameManager& rules = startRules();
    manager().MoveRightLeftOn(true);
    manager().SignalRight();
    frame(30);
    EXPECT_EQ(rules.signalCount, 0);
    // A wrong answer does not use up the prompt: its flag stays set.
    EXPECT_TRUE(manager().isLeftImageOn);
}

TEST_F(SignalsTest, PromptsSlideInAndOutAndTheTurnPromptMirrorsForLeft) {
    auto& forward = *object("Controls/MoveForward").getComponent<engine::RectTransform>();
    auto& turn = *object("Controls/MoveRightLeft").getComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(forward.anchoredPosition.y, 100.0f);
    manager().MoveForwardOn();
    // 0.2 s in, the prompt is still between its hidden place at 100 and its resting place at -10.
    // By 26 frames it has arrived exactly.
    frame(12);
    EXPECT_GT(forward.anchoredPosition.y, -10.0f);
    EXPECT_LT(forward.anchoredPosition.y, 100.0f);
    frame(14);
    EXPECT_FLOAT_EQ(forward.anchoredPosition.y, -10.0f);
    manager().MoveForwardOff();
    frame(26);
    EXPECT_FLOAT_EQ(forward.anchoredPosition.y, 100.0f);

    manager().MoveRightLeftOn(true);
    frame(26);
    EXPECT_FLOAT_EQ(turn.anchoredPosition.y, -10.0f);
    // The absolute value is taken because 180 and -180 degrees are the same turn.
    EXPECT_NEAR(std::abs(turn.object().transform().eulerDegrees().y), 180.0f, 0.01f);
    // Mirrored on the screen: its left corners now lie right of its right ones.
    EXPECT_GT(turn.worldCorners()[0].x, turn.worldCorners()[2].x);
    // No frame runs before the checks, so the mirroring and the flags must change within the call
    // itself.
    manager().MoveRightLeftOn(false);
    EXPECT_NEAR(turn.object().transform().eulerDegrees().y, 0.0f, 0.01f);
    EXPECT_LT(turn.worldCorners()[0].x, turn.worldCorners()[2].x);
    EXPECT_TRUE(manager().isRightImageOn);
    EXPECT_FALSE(manager().isLeftImageOn);
}

TEST_F(SignalsTest, ResetCarInputZeroesSteeringAndPedalsButNotTheArrowsOrGear) {
    manager().GearD();
    manager().Gas();
    manager().Brake();
    manager().Handbrake();
    ArrowControl::left2 = true;
    Steering::wheelAngle = 120.0f;
    manager().ResetCarInput();
    // No frame has run since the reset, so these zeros come from ResetCarInput and not from a
    // wheel easing back by itself.
    EXPECT_EQ(Steering::wheelAngle, 0.0f);
    EXPECT_EQ(VehicleStandardInput::gasBack, 0.0f);
    EXPECT_EQ(VehicleStandardInput::brake, 0.0f);
    EXPECT_EQ(VehicleStandardInput::handbrake, 0.0f);
    EXPECT_TRUE(ArrowControl::left2);
    EXPECT_TRUE(manager().gear);
}

TEST_F(SignalsTest, PauseFreezesTheGameBehindPanelZeroAndResumeUndoesIt) {
    manager().Pause();
    EXPECT_EQ(runtime->time().timeScale, 0.0f);
    EXPECT_TRUE(active("Panels/Pause"));
    EXPECT_FALSE(active("Controls"));
    click("Panels/Pause/Resume");
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    EXPECT_FALSE(active("Panels/Pause"));
    EXPECT_TRUE(active("Controls"));
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(DrivingTest, SetSoundAndNormalizeTimeFollowTheStoreAndUnfreeze) {
    startDriving();
    auto& audio = *runtime->service<engine::AudioSystem>();
    manager().SetSound();
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.5f);  // nothing stored
    // The volume is read from the store when SetSound is called, with 0.5 as the fallback for a
    // missing value.
    store->setFloat("sound", 0.25f);
    manager().SetSound();
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.25f);

    // Both are set by hand with no pause panel open, so NormalizeTime has to undo them without
    // relying on the pause state.
    audio.setPaused(true);
    runtime->time().timeScale = 0.0f;
    manager().NormalizeTime();
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
}

TEST_F(DrivingTest, ASecondPanelManagerDestroysItsObject) {
    startDriving();
    engine::Object& other = runtime->createObject("OtherUI");
    other.addComponent<GameUIManager>();
    // Taken before the frame, because the plain reference is no longer valid once the object has
    // been destroyed. The handle turns empty instead.
    engine::Handle<engine::Object> otherHandle(&other);
    frame();
    EXPECT_FALSE(otherHandle);
    EXPECT_TRUE(GameUIManager::instance);
    EXPECT_EQ(&GameUIManager::instance.get()->object(), &object("GameUI"));
}

}  // namespace
}  // namespace game::testing
