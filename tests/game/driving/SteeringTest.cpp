/*
 * Drives the car's steering through its three controls, picked by the argument of startDriving: 0
 * the on-screen wheel, 1 tilt, 2 the arrow buttons. They share one static value,
 * Steering::wheelAngle, in degrees with full lock at 200, and GetClampedValue gives that angle
 * divided by 200. Each test feeds input, runs frames, and reads the angle, so the expected numbers
 * follow from the frame count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/driving/TiltControl.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

// Clock angles: 0 is straight above the centre and they grow clockwise, hence sine for x and
// cosine for y. At 90 degrees and radius 80 the point lies 80 to the right.
glm::vec2 around(glm::vec2 centre, float clockDegrees, float radius) {
    const float r = clockDegrees * 3.14159265f / 180.0f;
    return centre + radius * glm::vec2(std::sin(r), std::cos(r));
}

TEST_F(DrivingTest, AFingerTurnsTheOnScreenWheelAndItsPicture) {
    startDriving(0, {1280.0f, 720.0f});
    engine::Object& wheel = object("Controls/SteeringWheel/Wheel");
    const glm::vec2 centre = wheel.getComponent<engine::RectTransform>()->screenCenter();
    Steering& steering = *wheel.getComponent<Steering>();
    EXPECT_NEAR(steering.centerPoint.x, centre.x, 0.01f);
    EXPECT_NEAR(steering.centerPoint.y, centre.y, 0.01f);

    const float radius = 80.0f;  // inside the 1280x720 picture of the wheel
    ui->pointers().down(1, around(centre, 0, radius));
    frame();
    EXPECT_TRUE(steering.wheelBeingHeld);
    // Goes round in steps of 10 degrees with a frame after each, so the wheel follows the finger
    // along the arc instead of seeing one jump.
    for (float a = 10; a <= 90; a += 10) {
        ui->pointers().move(1, around(centre, a, radius));
        frame();
    }
    EXPECT_NEAR(Steering::wheelAngle, 90.0f, 0.5f);
    // The remainder folds the angle into -180 to 180, so a stored 270 reads as -90.
    EXPECT_NEAR(std::remainder(wheel.transform().localEulerDegrees().z, 360.0f), -90.0f, 0.5f);  // clockwise on screen
    EXPECT_NEAR(Steering::GetClampedValue(), 0.45f, 0.005f);

    // Held, the wheel keeps its angle however long the finger rests.
    frame(30);
    EXPECT_NEAR(Steering::wheelAngle, 90.0f, 0.5f);

    ui->pointers().up(1, around(centre, 90, radius));
    frame();
    EXPECT_FALSE(steering.wheelBeingHeld);
    EXPECT_LT(Steering::wheelAngle, 90.0f);
}

TEST_F(DrivingTest, AReleasedWheelReturnsFromFullLockInOneSecondWithoutOvershoot) {
    startDriving(0);
    Steering::wheelAngle = 200.0f;
    float lowest = 200.0f;
    // The return runs at 200 degrees per second: 30 frames take it from 200 to 100. The lowest
    // angle is tracked over each frame because a brief swing below zero would be gone by the final
    // check.
    for (int i = 0; i < 30; ++i) {
        frame();
        lowest = std::min(lowest, Steering::wheelAngle);
    }
    EXPECT_NEAR(Steering::wheelAngle, 100.0f, 0.5f);
    for (int i = 0; i < 40; ++i) {
        frame();
        lowest = std::min(lowest, Steering::wheelAngle);
    }
    EXPECT_EQ(Steering::wheelAngle, 0.0f);
    EXPECT_GE(lowest, 0.0f);
}

TEST_F(DrivingTest, TiltFiltersTheSidewaysAccelerationOncePerFrame) {
    startDriving(1);
    EXPECT_NEAR(runtime->findComponent<TiltControl>()->LowPassFilterFactor, 0.041666668f, 1e-7f);
    // Flat on a table: nothing.
    frame(10);
    EXPECT_EQ(Steering::wheelAngle, 0.0f);
    input->setAcceleration({0.5f, 0.0f, -0.85f});
    // The filter moves 1/24 of the way each frame, whatever the frame time.
    frame(24);
    // The target is 0.5 x 300 = 150 degrees. Each frame leaves 23/24 of the gap, so after 24
    // frames about 36 % of it remains and the angle is near 96.
    const float expected = 150.0f * (1.0f - std::pow(23.0f / 24.0f, 24.0f));
    EXPECT_NEAR(Steering::wheelAngle, expected, 0.05f);
    runtime->frame(0.25f);  // a long frame advances it by one step only
    EXPECT_NEAR(Steering::wheelAngle, 150.0f * (1.0f - std::pow(23.0f / 24.0f, 25.0f)), 0.05f);
    frame(400);
    EXPECT_NEAR(Steering::wheelAngle, 150.0f, 0.01f);
    EXPECT_NEAR(Steering::GetClampedValue(), 0.75f, 0.0001f);
}

TEST_F(DrivingTest, TiltIsNotClampedAndReachesTheCarBeyondFullLock) {
    startDriving(1);
    input->setAcceleration({1.0f, 0.0f, 0.0f});
    // Enough frames for the filter's remaining gap to vanish. Full sideways tilt gives 300
    // degrees, and 300 / 200 = 1.5.
    frame(500);
    EXPECT_NEAR(Steering::wheelAngle, 300.0f, 0.05f);
    EXPECT_NEAR(Steering::GetClampedValue(), 1.5f, 0.001f);
    // The bridge passes 1.5 on; the car itself holds anything past full lock at full lock.
    frame();
    EXPECT_FLOAT_EQ(car().steerInput(), 1.0f);
    input->setAcceleration({-1.0f, 0.0f, 0.0f});
    frame(800);
    EXPECT_NEAR(Steering::GetClampedValue(), -1.5f, 0.001f);
}

TEST_F(DrivingTest, ArrowButtonsReachFullLockInAThirdOfASecondAndReturnToExactlyZero) {
    startDriving(2);
    ASSERT_EQ(ui->pressAt(object("Controls/Arrows/Right")), "");
    // The angle grows by 10 degrees a frame, so 20 frames reach 200, and the 30 after that must
    // not push it further.
    frame(20);
    EXPECT_FLOAT_EQ(Steering::wheelAngle, 200.0f);
    frame(30);
    EXPECT_FLOAT_EQ(Steering::wheelAngle, 200.0f);
    ASSERT_EQ(ui->releaseAt(object("Controls/Arrows/Right")), "");
    frame();
    // The second flag stays set while the wheel is on its way back and is cleared once the angle
    // is zero, so it marks the return rather than the press.
    EXPECT_TRUE(ArrowControl::right2);
    frame(25);
    EXPECT_EQ(Steering::wheelAngle, 0.0f);
    EXPECT_FALSE(ArrowControl::right2);
    EXPECT_FALSE(ArrowControl::right);

    ASSERT_EQ(ui->pressAt(object("Controls/Arrows/Left")), "");
    frame(10);
    EXPECT_NEAR(Steering::wheelAngle, -100.0f, 0.01f);
}

TEST_F(DrivingTest, BothArrowsHeldFromTheCentreCancel) {
    startDriving(2);
    manager().ArrowLeft();
    manager().ArrowRight();
    // Checked frame by frame, since the two pulls have to cancel within each one and not just on
    // average.
    for (int i = 0; i < 40; ++i) {
        frame();
        EXPECT_NEAR(Steering::wheelAngle, 0.0f, 1e-4f);
    }
}

TEST_F(DrivingTest, APressDuringTheReturnGoesStraightBackToHeld) {
    startDriving(2);
    manager().ArrowRight();
    frame(20);
    manager().ArrowRightOff();
    frame(5);
    const float returning = Steering::wheelAngle;
    EXPECT_LT(returning, 200.0f);
    // Pressed while the return is still under way. The angle must rise again at once, without
    // first running down to zero.
    manager().ArrowRight();
    frame(2);
    EXPECT_GT(Steering::wheelAngle, returning);
}

}  // namespace
}  // namespace game::testing
