/*
 * Feeds scripted keys and gamepad input to the loaded driving scene and checks the values they
 * share with the touch controls: the pedals, the wheel angle, the arrow flags, and the manager's
 * signals and pause. Each test starts the scene, changes the input and runs at least one frame
 * before reading, because input takes effect during a frame. The pedal and steering values are
 * static and outlive a runtime, so the tests rely on the fixture clearing them in between.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

struct KeyCase {
    const char* key;
    // A function rather than a number, so that each call reads the pedal as it is then: once after
    // the press and once after the release.
    std::function<float()> value;  // the shared value the key must set to 1 and clear again
};

class DesktopKeysTest : public DrivingTest, public ::testing::WithParamInterface<int> {};

TEST_P(DesktopKeysTest, PedalKeysSetAndClearTheSharedPedals) {
    const std::vector<KeyCase> cases = {
        {"W", [] { return VehicleStandardInput::gas; }},
        {"Up", [] { return VehicleStandardInput::gas; }},
        {"S", [] { return VehicleStandardInput::gasBack; }},  // at rest: reverse
        {"Down", [] { return VehicleStandardInput::gasBack; }},
        {"Space", [] { return VehicleStandardInput::handbrake; }},
    };
    const KeyCase& c = cases[static_cast<std::size_t>(GetParam())];
    startDriving();
    input->pressKey(c.key);
    frame();
    EXPECT_EQ(c.value(), 1.0f) << c.key;
    input->releaseKey(c.key);
    frame();
    EXPECT_EQ(c.value(), 0.0f) << c.key;
}

// The range gives the indices 0 to 4 into the table of five keys inside the test; a key added
// there needs a higher end here.
INSTANTIATE_TEST_SUITE_P(Keys, DesktopKeysTest, ::testing::Range(0, 5));

TEST_F(DrivingTest, TheBrakeKeyBrakesAMovingCarThenReversesOnceStopped) {
    startDriving();
    input->pressKey("W");
    runSeconds(2.0);
    input->releaseKey("W");
    // The brake check below means something only for a car that is really rolling, since at rest
    // the same key reverses.
    ASSERT_GT(car().forwardSpeed(), 5.0f);
    input->pressKey("S");
    frame();
    EXPECT_EQ(VehicleStandardInput::brake, 1.0f);
    EXPECT_EQ(VehicleStandardInput::gasBack, 0.0f);
    // The key stays down all this time: the change from brake to reverse must come from the car's
    // speed, not from a second press.
    runSeconds(4.0);
    EXPECT_EQ(VehicleStandardInput::brake, 0.0f);
    EXPECT_EQ(VehicleStandardInput::gasBack, 1.0f);
    EXPECT_LT(car().forwardSpeed(), -0.5f);
    input->releaseKey("S");
    frame();
    EXPECT_EQ(VehicleStandardInput::gasBack, 0.0f);
}

TEST_F(DrivingTest, AKeyReleasesOnlyWhatItSet) {
    startDriving();
    manager().Gas();  // a finger on the pedal
    input->pressKey("W");
    frame();
    input->releaseKey("W");
    frame();
    // The key's release clears the pedal value, as the pedal's own release would: both write
    // the same shared value. What the key never touched stays.
    manager().Handbrake();
    input->pressKey("Up");
    frame();
    input->releaseKey("Up");
    frame();
    EXPECT_EQ(VehicleStandardInput::handbrake, 1.0f);
}

struct SteerCase {
    int control;
    const char* key;
    // 1 for right and -1 for left; multiplying the wheel angle by it lets one pair of bounds serve
    // both directions.
    float sign;
};

class DesktopSteeringTest : public DrivingTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(DesktopSteeringTest, SteeringKeysTurnTheWheelAtTheArrowRateUnderEveryMethod) {
    const SteerCase& c = GetParam();
    startDriving(c.control);
    input->pressKey(c.key);
    // At 60 frames a second the rate is 10 degrees a frame, so ten frames give 100, or 90 when the
    // flag is taken a frame late. The bounds below admit both.
    frame(10);
    // 600 degrees a second; the arrow group may take the key's flag one frame late.
    EXPECT_GE(c.sign * Steering::wheelAngle, 89.5f) << c.key << " control " << c.control;
    EXPECT_LE(c.sign * Steering::wheelAngle, 100.5f) << c.key << " control " << c.control;
    // Forty frames at that rate would reach 400 degrees, so a reading of 200 shows the wheel held
    // at its limit.
    frame(30);
    EXPECT_NEAR(Steering::wheelAngle, c.sign * 200.0f, 0.01f);
    input->releaseKey(c.key);
    frame(40);
    EXPECT_EQ(Steering::wheelAngle, 0.0f);
    EXPECT_FALSE(ArrowControl::left || ArrowControl::left2 || ArrowControl::right || ArrowControl::right2);
}

INSTANTIATE_TEST_SUITE_P(Methods, DesktopSteeringTest,
                         ::testing::Values(SteerCase{0, "D", 1}, SteerCase{0, "Left", -1}, SteerCase{1, "Right", 1},
                                           SteerCase{1, "A", -1}, SteerCase{2, "D", 1}, SteerCase{2, "A", -1}));

TEST_F(DrivingTest, SignalAndPauseKeysUseThePanelsHandlers) {
    startDriving();
    input->pressKey("Q");
    frame();
    EXPECT_TRUE(manager().buttonPressedLeft);
    input->releaseKey("Q");
    // Q has already been released with the left signal still on; turning on the right one must
    // switch it off.
    input->pressKey("E");
    frame();
    EXPECT_TRUE(manager().buttonPressedRight);
    EXPECT_FALSE(manager().buttonPressedLeft);
    input->releaseKey("E");
    input->pressKey("Escape");
    frame();
    EXPECT_EQ(runtime->time().timeScale, 0.0f);
    EXPECT_TRUE(active("Panels/Pause"));
    // The release and the frame after it make the next Escape a new press. That press must work at
    // time scale 0, or the pause could not be ended by key.
    input->releaseKey("Escape");
    frame();
    input->pressKey("Escape");
    frame();
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    EXPECT_FALSE(active("Panels/Pause"));
}

TEST_F(DrivingTest, TheResetKeyWorksOnlyWhereTheResetButtonShows) {
    startDriving();
    runSeconds(1.0);
    input->pressKey("R");
    frame();
    // resetLimiter is the witness here: it stays true when the press is ignored and is false once
    // a reset has been taken.
    EXPECT_TRUE(bridge().resetLimiter);  // hidden button: no reset
    input->releaseKey("R");
    object("Controls/ResetCar").setActive(true);
    frame();
    input->pressKey("R");
    frame();
    EXPECT_FALSE(bridge().resetLimiter);
}

TEST_F(DrivingTest, AGamepadFeedsTheSameValues) {
    startDriving();
    input->setGamepadConnected(true);
    input->setGamepadAxis(engine::GamepadAxis::RightTrigger, 0.8f);
    input->setGamepadAxis(engine::GamepadAxis::LeftX, 0.5f);
    input->pressGamepadButton(engine::GamepadButton::A);
    frame();
    // The trigger acts as a switch: 0.8 gives a full 1, not 0.8.
    EXPECT_EQ(VehicleStandardInput::gas, 1.0f);
    EXPECT_EQ(VehicleStandardInput::handbrake, 1.0f);
    // The stick sets the angle directly, half of the 200 degree limit within one frame, where a
    // key would have moved it by 10. A frame later the car reads 100 / 200 = 0.5.
    EXPECT_FLOAT_EQ(Steering::wheelAngle, 100.0f);
    frame();
    EXPECT_FLOAT_EQ(car().steerInput(), 0.5f);
    input->setGamepadAxis(engine::GamepadAxis::RightTrigger, 0.0f);
    // Without the dead zone 0.05 would leave the wheel at 10 degrees, so the exact 0 below proves
    // it.
    input->setGamepadAxis(engine::GamepadAxis::LeftX, 0.05f);  // inside the dead zone
    input->releaseGamepadButton(engine::GamepadButton::A);
    frame();
    EXPECT_EQ(VehicleStandardInput::gas, 0.0f);
    EXPECT_EQ(VehicleStandardInput::handbrake, 0.0f);
    EXPECT_EQ(Steering::wheelAngle, 0.0f);
    input->pressGamepadButton(engine::GamepadButton::RightShoulder);
    frame();
    EXPECT_TRUE(manager().buttonPressedRight);
}

}  // namespace
}  // namespace game::testing
