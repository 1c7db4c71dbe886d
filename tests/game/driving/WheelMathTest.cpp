#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/driving/WheelMath.h"

namespace game {
namespace {

constexpr float kLock = 200.0f;
const glm::vec2 kCentre{500.0f, 400.0f};

// A point on a circle round the centre, `clockDegrees` clockwise from the top.
glm::vec2 onCircle(float clockDegrees, float radius = 150.0f) {
    const float r = clockDegrees * 3.14159265f / 180.0f;
    return kCentre + radius * glm::vec2(std::sin(r), std::cos(r));
}

// Presses at `from` and drags in 1 degree steps to `to` (clockwise when to > from), as a finger
// sends many small drag events. The step that crosses the vertical through the centre, top or
// bottom, adds nothing (the unsigned angle reads the same on both sides), so a turn across it
// comes out up to one step short; the cases allow for that.
float turn(float wheelAngle, float from, float to) {
    WheelDrag state{wheelAngle, AngleFromUp(kCentre, onCircle(from))};
    const float step = to > from ? 1.0f : -1.0f;
    for (float a = from + step; step > 0 ? a <= to + 0.01f : a >= to - 0.01f; a += step)
        state = DragWheel(state, kCentre, onCircle(a), kLock);
    return state.wheelAngle;
}

TEST(AngleFromUp, IsUnsignedDegreesFromTheScreensUp) {
    EXPECT_NEAR(AngleFromUp(kCentre, kCentre + glm::vec2(0, 50)), 0.0f, 1e-4f);
    EXPECT_NEAR(AngleFromUp(kCentre, kCentre + glm::vec2(50, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(AngleFromUp(kCentre, kCentre + glm::vec2(-50, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(AngleFromUp(kCentre, kCentre + glm::vec2(0, -50)), 180.0f, 1e-4f);
    EXPECT_NEAR(AngleFromUp(kCentre, kCentre + glm::vec2(-50, 50)), 45.0f, 1e-4f);
    EXPECT_EQ(AngleFromUp(kCentre, kCentre), 0.0f);
}

struct TurnCase {
    const char* what;
    float startAngle, fromClock, toClock, expected;
};

class WheelTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(WheelTurnTest, FollowsTheFingerRoundTheCentre) {
    const TurnCase& c = GetParam();
    EXPECT_NEAR(turn(c.startAngle, c.fromClock, c.toClock), c.expected, 1.01f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelTurnTest,
    ::testing::Values(
        TurnCase{"quarter turn clockwise from the top", 0, 0, 90, 90},
        TurnCase{"quarter turn anticlockwise from the top", 0, 0, -90, -90},
        TurnCase{"clockwise across the bottom, right half to left half", 0, 90.5f, 270.5f, 180},
        TurnCase{"anticlockwise across the bottom, left half to right half", 0, 270.5f, 90.5f, -180},
        TurnCase{"clockwise across the top, left half to right half", 0, -60.5f, 59.5f, 120},
        TurnCase{"down the right half, past the side", 30, 40, 150, 140},
        TurnCase{"past full lock stops at +200", 0, 0.5f, 540.5f, 200},
        TurnCase{"past full lock stops at -200", 0, -0.5f, -540.5f, -200},
        TurnCase{"from +200 a turn back starts at once", 200, 90, 60, 170}));

TEST(WheelDrag, NoWindUpPastFullLock) {
    // A turn and a half clockwise, then 30 degrees back: the wheel leaves full lock at once.
    const float atLock = turn(0, 0.5f, 540.5f);
    ASSERT_FLOAT_EQ(atLock, kLock);
    EXPECT_NEAR(turn(atLock, 540.5f, 510.5f), 170.0f, 1.01f);
}

TEST(WheelDrag, HoldsStillNearTheCentreAndDoesNotJumpOnLeaving) {
    WheelDrag state{30.0f, 0.0f};
    // Wandering within 20 pixels of the centre, all round it.
    for (float a = 0; a <= 360; a += 45) {
        state = DragWheel(state, kCentre, onCircle(a, 15.0f), kLock);
        EXPECT_FLOAT_EQ(state.wheelAngle, 30.0f) << a;
    }
    // The previous angle followed the finger, so stepping out on the same bearing adds nothing.
    const float lastInside = AngleFromUp(kCentre, onCircle(360.0f, 15.0f));
    EXPECT_NEAR(state.prevAngle, lastInside, 1e-3f);
    state = DragWheel(state, kCentre, onCircle(0.0f, 150.0f), kLock);
    EXPECT_NEAR(state.wheelAngle, 30.0f, 1e-3f);
}

TEST(WheelDrag, ExactlyTwentyPixelsOutCountsAsInside) {
    WheelDrag state{0.0f, 0.0f};
    state = DragWheel(state, kCentre, kCentre + glm::vec2(20.0f, 0.0f), kLock);
    EXPECT_FLOAT_EQ(state.wheelAngle, 0.0f);
    EXPECT_NEAR(state.prevAngle, 90.0f, 1e-4f);
}

TEST(ReturnToCentre, StepsTowardZeroWithoutOvershoot) {
    struct Case {
        float angle, step, expected;
    };
    for (const Case& c : std::vector<Case>{{200, 10, 190}, {-200, 10, -190}, {5, 10, 0}, {-5, 10, 0}, {10, 10, 0}, {0, 3, 0}})
        EXPECT_FLOAT_EQ(ReturnToCentre(c.angle, c.step), c.expected) << c.angle << " by " << c.step;
}

}  // namespace
}  // namespace game
