/*
 * Checks the light cycle first as a plain function of time, lightStateAt, and then through
 * TrafficLight components running in the fixture's world. The function tests pin down boundaries,
 * wrapping and unusable durations; the component tests step the runtime and compare each light's
 * state with the colour objects switched on.
 */
#include <gtest/gtest.h>

#include "TrafficFixture.h"

namespace engine::testing {
namespace {

TEST(LightStateAt, CyclesGreenAmberRedAndTheCrossingRunsAgainstIt) {
    // The cycle lasts 26 s. The crossing direction is red from 0 to 13, green for red minus amber,
    // from 13 to 23, and amber for the last 3 s.
    const LightCycle cycle{.greenSeconds = 10.0f, .amberSeconds = 3.0f, .redSeconds = 13.0f};
    struct Case {
        double t;
        LightState own;
        LightState crossing;
    };
    // A boundary belongs to the state that begins there, so 10.0 is already amber. Times outside
    // one cycle wrap: 26014 falls at 14, and -1 at 25.
    const Case cases[] = {
        {0.0, LightState::Green, LightState::Red},    {9.99, LightState::Green, LightState::Red},
        {10.0, LightState::Amber, LightState::Red},   {12.99, LightState::Amber, LightState::Red},
        {13.0, LightState::Red, LightState::Green},   {22.99, LightState::Red, LightState::Green},
        {23.0, LightState::Red, LightState::Amber},   {25.99, LightState::Red, LightState::Amber},
        {26.0, LightState::Green, LightState::Red},   {26.0 * 1000 + 14, LightState::Red, LightState::Green},
        {-1.0, LightState::Red, LightState::Amber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(lightStateAt(cycle, c.t), c.own);
        EXPECT_EQ(lightStateAt(cycle, c.t, true), c.crossing);
    }
}

TEST(LightStateAt, OffsetsShiftTheCycleAndDamagedDurationsNeverShowGreenForever) {
    EXPECT_EQ(lightStateAt({.greenSeconds = 10, .amberSeconds = 3, .redSeconds = 13, .offsetSeconds = 13}, 0.0),
              LightState::Red);
    // The offset is added to the time: 0 - 3 wraps to 23, which is red. Subtracting it would give
    // 3, which is green.
    EXPECT_EQ(lightStateAt({.greenSeconds = 10, .amberSeconds = 3, .redSeconds = 13, .offsetSeconds = -3}, 0.0),
              LightState::Red);
    EXPECT_EQ(lightStateAt({.greenSeconds = 0, .amberSeconds = 0, .redSeconds = 0}, 5.0), LightState::Red);
    // A negative or NaN duration counts as zero. With no green, amber runs from 0 to 1 and red
    // from 1 to 2, so 0.5 is amber and 1.5 is red.
    EXPECT_EQ(lightStateAt({.greenSeconds = -4, .amberSeconds = 1, .redSeconds = 1}, 0.5), LightState::Amber);
    EXPECT_EQ(lightStateAt({.greenSeconds = std::nanf(""), .amberSeconds = 1, .redSeconds = 1}, 1.5), LightState::Red);
    // A red shorter than the amber: the crossing's amber takes all of it and it never shows green.
    for (double t = 0.0; t < 12.0; t += 0.25)
        EXPECT_NE(lightStateAt({.greenSeconds = 10, .amberSeconds = 1, .redSeconds = 0.5f}, t, true), LightState::Green);
}

TEST_F(TrafficTest, LightSwitchesOnTheObjectOfTheLitColourOnly) {
    TrafficLight& light = makeLight("a", {.greenSeconds = 2.0f, .amberSeconds = 1.0f, .redSeconds = 3.0f});
    Object& post = light.object();
    Object* green = post.child("Green");
    Object* amber = post.child("Amber");
    Object* red = post.child("Red");
    // A sensor under the red object is live only while red shows.
    Object& sensor = runtime->createObject("RedSensor", red);
    const auto lit = [&] {
        return std::string(green->activeSelf() ? "G" : "") + (amber->activeSelf() ? "A" : "") + (red->activeSelf() ? "R" : "");
    };
    runtime->frame(kStep);
    EXPECT_EQ(lit(), "G");
    EXPECT_FALSE(sensor.activeInHierarchy());
    // With the frame above, 101 frames or 2.02 s have run, just past the end of green. The later
    // waits keep that lead, and the last one passes the 6 s cycle back into green.
    seconds(2.0f);
    EXPECT_EQ(light.state(), LightState::Amber);
    EXPECT_EQ(lit(), "A");
    seconds(1.0f);
    EXPECT_EQ(light.state(), LightState::Red);
    EXPECT_EQ(lit(), "R");
    EXPECT_TRUE(sensor.activeInHierarchy());
    seconds(3.0f);
    EXPECT_EQ(lit(), "G");
}

TEST_F(TrafficTest, LightsOfAJunctionShareAPhaseSoCrossingDirectionsAlternate) {
    TrafficLight& northSouth = makeLight("ns", {.greenSeconds = 8.0f, .amberSeconds = 2.0f, .redSeconds = 12.0f}, "NS");
    // Its own durations are damaged and ignored: the junction's cycle is the partner's.
    TrafficLight& eastWest = makeLight("ew", {.greenSeconds = -1.0f, .amberSeconds = 0.0f, .redSeconds = 0.0f}, "EW");
    // The partner supplies the cycle and crossing turns it to the opposing side; without crossing
    // both would be green together.
    eastWest.phaseOf = Handle<TrafficLight>(northSouth);
    eastWest.crossing = true;
    runtime->frame(kStep);
    int eastWestGreens = 0;
    int northSouthGreens = 0;
    // 2200 steps of 0.02 s make 44 s, two whole cycles, so the green totals do not depend on where
    // in the cycle counting begins.
    for (int i = 0; i < 44 * 50; ++i) {
        runtime->frame(kStep);
        const bool ns = northSouth.state() == LightState::Green;
        const bool ew = eastWest.state() == LightState::Green;
        ASSERT_FALSE(ns && ew) << "both green at step " << i;
        northSouthGreens += ns;
        eastWestGreens += ew;
        EXPECT_EQ(eastWest.object().child("Green")->activeSelf(), ew);
    }
    // Two cycles of 22 s: 8 s green for one direction, 10 s (red minus amber) for the other.
    EXPECT_NEAR(northSouthGreens * kStep, 16.0f, 0.1f);
    EXPECT_NEAR(eastWestGreens * kStep, 20.0f, 0.1f);
}

}  // namespace
}  // namespace engine::testing
