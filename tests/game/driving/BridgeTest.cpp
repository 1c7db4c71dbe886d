/*
 * Checks the bridge between the shared static pedal values and the car's own inputs. The manager's
 * pedal and gear calls, or the tests themselves, write the statics; a frame then carries them to
 * the car, where throttle, brake, handbrake and steering are read back. Further tests cover the
 * time limit on resets, which runs on game time, and the rule that one bridge exists at a time.
 * startDriving comes before any pedal is set for a drive, because a new bridge zeroes the pedals.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

TEST_F(DrivingTest, ANewBridgeClearsPedalsLeftFromTheLastDrive) {
    // The pedals are statics and outlive a drive, so without the clearing a new car would start
    // with all four pressed.
    VehicleStandardInput::gas = 1.0f;
    VehicleStandardInput::gasBack = 1.0f;
    VehicleStandardInput::brake = 1.0f;
    VehicleStandardInput::handbrake = 1.0f;
    startDriving();
    EXPECT_EQ(VehicleStandardInput::gas, 0.0f);
    EXPECT_EQ(VehicleStandardInput::gasBack, 0.0f);
    EXPECT_EQ(VehicleStandardInput::brake, 0.0f);
    EXPECT_EQ(VehicleStandardInput::handbrake, 0.0f);
    // True means that a reset is allowed; ResetCar turns it false until the wait is over.
    EXPECT_TRUE(bridge().resetLimiter);
    ASSERT_NE(bridge().object().getComponent<engine::VehicleController>(), nullptr);
    EXPECT_EQ(bridge().target.get(), bridge().object().getComponent<engine::VehicleController>());
}

TEST_F(DrivingTest, EachPhysicsStepHandsTheSharedValuesToTheCar) {
    startDriving();
    manager().Gas();
    manager().Handbrake();
    // A wheel angle of -100 has to arrive as -0.5, a 200th of the angle with its sign kept.
    Steering::wheelAngle = -100.0f;
    frame();
    EXPECT_FLOAT_EQ(car().throttleInput(), 1.0f);
    EXPECT_FLOAT_EQ(car().brakeInput(), 0.0f);
    EXPECT_FLOAT_EQ(car().handbrakeInput(), 1.0f);
    EXPECT_FLOAT_EQ(car().steerInput(), -0.5f);

    manager().GasOff();
    manager().HandbrakeOff();
    manager().Brake();
    frame();
    EXPECT_FLOAT_EQ(car().throttleInput(), 0.0f);
    EXPECT_FLOAT_EQ(car().brakeInput(), 1.0f);
    EXPECT_FLOAT_EQ(car().handbrakeInput(), 0.0f);
}

TEST_F(DrivingTest, GasAfterGearDReversesAndReleaseClearsBothPedals) {
    startDriving();
    manager().GearD();
    manager().Gas();
    // The gear decides at the press which static the gas pedal fills: after GearD it is gasBack,
    // and gas stays zero.
    EXPECT_EQ(VehicleStandardInput::gasBack, 1.0f);
    EXPECT_EQ(VehicleStandardInput::gas, 0.0f);
    runSeconds(1.5);
    EXPECT_FLOAT_EQ(car().throttleInput(), -1.0f);
    EXPECT_LT(car().forwardSpeed(), -0.5f);
    // A gear change while the pedal is held does not move the held value.
    manager().GearR();
    EXPECT_EQ(VehicleStandardInput::gasBack, 1.0f);
    EXPECT_EQ(VehicleStandardInput::gas, 0.0f);
    // Release clears gasBack even though the gear has changed since the press; clearing only the
    // current gear's pedal would leave the car reversing.
    manager().GasOff();
    EXPECT_EQ(VehicleStandardInput::gasBack, 0.0f);
    EXPECT_EQ(VehicleStandardInput::gas, 0.0f);
    // Forward gas while still rolling back brakes first.
    manager().Gas();
    frame();
    EXPECT_FLOAT_EQ(car().throttleInput(), 0.0f);
    EXPECT_FLOAT_EQ(car().brakeInput(), 1.0f);
}

TEST_F(DrivingTest, SeparatePedalsReverseOnlyWithAControlKey) {
    startDriving();
    // In this mode the pedals do not blend into each other: with both pressed the car only brakes,
    // and a held control key turns the same input into full reverse with no brake.
    bridge().continuousForwardAndReverse = false;
    VehicleStandardInput::gasBack = 1.0f;
    VehicleStandardInput::brake = 1.0f;
    frame();
    EXPECT_FLOAT_EQ(car().throttleInput(), 0.0f);
    EXPECT_FLOAT_EQ(car().brakeInput(), 1.0f);
    for (const char* key : {"Left Ctrl", "Right Ctrl"}) {
        input->pressKey(key);
        frame();
        EXPECT_FLOAT_EQ(car().throttleInput(), -1.0f) << key;
        EXPECT_FLOAT_EQ(car().brakeInput(), 0.0f) << key;
        // Let go and run a frame so that the second key is tested alone.
        input->releaseKey(key);
        frame();
    }
}

TEST_F(DrivingTest, TheGasPedalDrivesTheCarForwardAlongItsHeading) {
    startDriving();
    const glm::vec3 start = car().transform().position();
    const glm::vec3 heading = car().transform().forward();
    manager().Gas();
    runSeconds(3.0);
    EXPECT_GT(car().forwardSpeed(), 5.0f);
    const glm::vec3 moved = car().transform().position() - start;
    EXPECT_GT(glm::dot(moved, heading), 8.0f);
    // Up crossed with the heading gives the sideways axis, so drift is measured apart from the
    // distance driven.
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), heading));
    EXPECT_LT(std::abs(glm::dot(moved, side)), 0.5f);
}

TEST_F(DrivingTest, ResetsAreReArmedOneSecondAfterTheLastOne) {
    startDriving();
    runSeconds(1.0);  // settled on its wheels
    const float restY = car().transform().position().y;
    bridge().ResetCar();
    EXPECT_NEAR(car().transform().position().y, restY + 1.6f, 0.05f);
    EXPECT_FALSE(bridge().resetLimiter);

    runSeconds(0.5);
    const float fallingY = car().transform().position().y;
    bridge().ResetCar();  // ignored, not queued
    EXPECT_FLOAT_EQ(car().transform().position().y, fallingY);
    EXPECT_FALSE(bridge().resetLimiter);

    // 0.5 s and 0.52 s make 1.02 s since the first reset. Had the ignored call restarted the wait,
    // only 0.52 s of it would have passed and the limiter would still be false.
    runSeconds(0.52);
    EXPECT_TRUE(bridge().resetLimiter);
    const float beforeThird = car().transform().position().y;
    bridge().ResetCar();
    EXPECT_GT(car().transform().position().y, beforeThird + 0.5f);
}

TEST_F(DrivingTest, APausedGameDoesNotReArmTheReset) {
    startDriving();
    bridge().ResetCar();
    // With game time stopped, 3 s of running must not count towards the one second wait; the 1.05
    // s after the time scale returns must cover it alone.
    runtime->time().timeScale = 0.0f;
    runSeconds(3.0);
    EXPECT_FALSE(bridge().resetLimiter);
    runtime->time().timeScale = 1.0f;
    runSeconds(1.05);
    EXPECT_TRUE(bridge().resetLimiter);
}

TEST_F(DrivingTest, ASecondBridgeRemovesItselfAndLeavesItsCar) {
    startDriving();
    engine::Object& other = runtime->createObject("OtherCar");
    auto& second = other.addComponent<VehicleStandardInput>();
    // The handle turns false once its component is gone, which lets the test look at the second
    // bridge without touching a destroyed object.
    engine::Handle<VehicleStandardInput> secondHandle(&second);
    frame();
    EXPECT_FALSE(secondHandle);
    EXPECT_FALSE(other.isDestroyed());
    EXPECT_EQ(VehicleStandardInput::instance.get(), &bridge());
}

}  // namespace
}  // namespace game::testing
