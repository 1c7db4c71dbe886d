#include "game/autopilot/LightDecision.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::LightState;

TEST(LightDecision, StopsAtRedAndAtAmberItCannotClear) {
    struct Case {
        const char* name;
        LightApproach approach;
        LightChoice expected;
    } cases[] = {
        {"green far", {LightState::Green, 0, 60, 11}, LightChoice::Go},
        {"green standing at the line", {LightState::Green, 0, 0.5f, 0}, LightChoice::Go},
        {"red far", {LightState::Red, 0, 60, 11}, LightChoice::Stop},
        {"red standing at the line", {LightState::Red, 0, 1.0f, 0}, LightChoice::Stop},
        {"red, line behind the bumper", {LightState::Red, 0, -0.2f, 5}, LightChoice::Go},
        // (2 + 4.2 + 1.5) m at 11 m/s = 0.7 s, + 0.6 margin < 2.5 s: clears.
        {"amber close and fast", {LightState::Amber, 2.5f, 2.0f, 11}, LightChoice::Go},
        // (30 + 5.7) / 11 = 3.25 s > 2.5 s: cannot clear.
        {"amber far", {LightState::Amber, 2.5f, 30.0f, 11}, LightChoice::Stop},
        // 0.7 s + 0.6 s = 1.3 s > 1.2 s left: just too late.
        {"amber close, nearly red", {LightState::Amber, 1.2f, 2.0f, 11}, LightChoice::Stop},
        {"amber, standing", {LightState::Amber, 2.9f, 1.0f, 0}, LightChoice::Stop},
    };
    for (const Case& c : cases) EXPECT_EQ(decideAtLight(c.approach), c.expected) << c.name;
}

TEST(LightDecision, SecondsUntilRedFollowsTheCycle) {
    // Green 10 s, amber 3 s, red 13 s from time 0.
    const engine::LightCycle cycle{10.0f, 3.0f, 13.0f, 0.0f};
    struct Case {
        double now;
        bool crossing;
        float expected;
    } cases[] = {
        {11.0, false, 2.0f},   // amber, red at 13
        {5.0, false, 8.0f},    // green, red at 13
        {14.0, false, 0.0f},   // red now
        // The crossing direction is red while the cycle shows green or amber, then green,
        // and amber over the cycle's last 3 s of red: red again at 26.
        {24.0, true, 2.0f},
        {5.0, true, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(secondsUntilRed(cycle, c.crossing, c.now), c.expected, 0.06f) << c.now << (c.crossing ? " crossing" : "");
}

}  // namespace
}  // namespace game
