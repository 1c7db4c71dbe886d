#include "game/autopilot/DriftPattern.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(DriftPattern, RunUpThenFullLockWithHandbrakePulses) {
    const DriftDef def{.runUpSeconds = 2.2f, .pulseEverySeconds = 1.6f, .pulseSeconds = 0.3f, .steerFraction = 1.0f};
    struct Case {
        double t;
        float steer;
        float handbrake;
    } cases[] = {
        {0.0, 0.0f, 0.0f}, {2.1, 0.0f, 0.0f},   // straight run-up
        {2.25, 1.0f, 1.0f}, {2.45, 1.0f, 1.0f},  // first pull
        {2.6, 1.0f, 0.0f}, {3.7, 1.0f, 0.0f},   // sliding on the throttle
        {3.85, 1.0f, 1.0f},                     // next pull, 1.6 s after the first
        {20.5, 1.0f, 0.0f},  // 18.3 s in: 0.7 s after a pull
    };
    for (const Case& c : cases) {
        const DriftControls out = driftControlsAt(def, c.t);
        EXPECT_EQ(out.gas, 1.0f) << c.t;
        EXPECT_EQ(out.steerFraction, c.steer) << c.t;
        EXPECT_EQ(out.handbrake, c.handbrake) << c.t;
    }
}

}  // namespace
}  // namespace game
