/*
 * Checks how key and gamepad events become answers that stay steady through a frame. Key events
 * given between frames show up in queries only once beginFrame runs, so the tests alternate
 * events, beginFrame and queries. Held state carries over from frame to frame, while the pressed
 * and released edges last a single frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;

TEST(Input, KeysAreSeenFromTheFrameAfterTheyArrive) {
    Input input;
    input.pressKey("Left Ctrl");
    // The event is still waiting here. The lookups also mix letter case, since key names must
    // match in any case.
    EXPECT_FALSE(input.isHeld("left ctrl"));
    input.beginFrame();
    EXPECT_TRUE(input.isHeld("LEFT CTRL"));
    EXPECT_TRUE(input.wasPressed("Left Ctrl"));
    input.beginFrame();
    EXPECT_TRUE(input.isHeld("Left Ctrl"));
    EXPECT_FALSE(input.wasPressed("Left Ctrl"));
    input.releaseKey("Left Ctrl");
    input.beginFrame();
    EXPECT_FALSE(input.isHeld("Left Ctrl"));
    EXPECT_TRUE(input.wasReleased("Left Ctrl"));
}

TEST(Input, TapBetweenTwoFramesIsStillAPress) {
    Input input;
    // Held state is false both before and after this frame, so comparing the two would miss the
    // tap; the edges have to be recorded from the events themselves.
    input.pressKey("Escape");
    input.releaseKey("Escape");
    input.beginFrame();
    EXPECT_TRUE(input.wasPressed("Escape"));
    EXPECT_TRUE(input.wasReleased("Escape"));
    EXPECT_FALSE(input.isHeld("Escape"));
}

TEST(Input, KeyRepeatIsNotANewPressAndStrayReleaseIsIgnored) {
    Input input;
    input.releaseKey("W");
    input.beginFrame();
    EXPECT_FALSE(input.wasReleased("W"));
    input.pressKey("W");
    input.beginFrame();
    // W is already held, so the second press must not raise a new edge.
    input.pressKey("W");
    input.beginFrame();
    EXPECT_FALSE(input.wasPressed("W"));
    EXPECT_TRUE(input.isHeld("W"));
}

TEST(Input, ReleaseAllLetsGoOfEveryKeyAndStick) {
    Input input;
    input.pressKey("W");
    input.pressGamepadButton(GamepadButton::A);
    input.setGamepadAxis(GamepadAxis::LeftX, -0.5f);
    input.beginFrame();
    input.releaseAll();
    input.beginFrame();
    EXPECT_FALSE(input.isHeld("W"));
    EXPECT_FALSE(input.gamepadHeld(GamepadButton::A));
    EXPECT_EQ(input.gamepadAxis(GamepadAxis::LeftX), 0.0f);
}

TEST(Input, GamepadAxesAreClampedToTheirRanges) {
    Input input;
    input.setGamepadAxis(GamepadAxis::LeftX, -3.0f);
    input.setGamepadAxis(GamepadAxis::RightTrigger, -0.5f);
    // Axes are read back without beginFrame. Sticks span -1 to 1 and triggers 0 to 1, so -3
    // becomes -1 and -0.5 becomes 0.
    EXPECT_EQ(input.gamepadAxis(GamepadAxis::LeftX), -1.0f);
    EXPECT_EQ(input.gamepadAxis(GamepadAxis::RightTrigger), 0.0f);
}
