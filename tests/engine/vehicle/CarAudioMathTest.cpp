/*
 * Checks the arithmetic that turns engine revs and tyre slip into pitch and skid levels. The tests
 * feed enginePitch, skidAmount, skidTarget and approachSkid values inside, at and beyond their
 * limits, and compare the results with ones worked out by hand.
 */
#include "engine/vehicle/CarAudioMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct MapCase {
    float in;
    float out;
};

TEST(CarAudioMath, EnginePitchIsLinearBetweenIdleAndRedlineAndClamped) {
    const EnginePitchDef d;
    const MapCase cases[] = {
        {0.0f, d.idlePitch},
        {d.idleRpm, d.idlePitch},
        {(d.idleRpm + d.redlineRpm) * 0.5f, (d.idlePitch + d.redlinePitch) * 0.5f},
        {d.redlineRpm, d.redlinePitch},
        {20000.0f, d.redlinePitch},
        {std::nanf(""), d.idlePitch},
    };
    for (const MapCase& c : cases) EXPECT_NEAR(enginePitch(c.in, d), c.out, 1e-5f) << c.in;
}

TEST(CarAudioMath, SkidAmountMapsSlidingBetweenTheLimits) {
    const SkidSoundDef d{.lowerSlipMps = 2.0f, .upperSlipMps = 6.0f};
    // With limits 2 and 6, a slip of 3 gives (3 - 2) / (6 - 2) = 0.25.
    const MapCase cases[] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.25f}, {6.0f, 1.0f}, {50.0f, 1.0f}, {-4.0f, 0.0f}};
    for (const MapCase& c : cases) EXPECT_NEAR(skidAmount(c.in, d), c.out, 1e-6f) << c.in;
    // Equal limits leave no span to divide by, so the amount becomes a step at 3.
    const SkidSoundDef flat{.lowerSlipMps = 3.0f, .upperSlipMps = 3.0f};
    EXPECT_EQ(skidAmount(2.9f, flat), 0.0f);
    EXPECT_EQ(skidAmount(3.0f, flat), 1.0f);
}

TEST(CarAudioMath, SkidTargetSumsTheWheels) {
    const SkidSoundDef d{.lowerSlipMps = 2.0f, .upperSlipMps = 6.0f};
    const float drifting[] = {0.0f, 1.0f, 4.0f, 9.0f};
    EXPECT_NEAR(skidTarget(drifting, d), 1.5f, 1e-6f);
    EXPECT_EQ(skidTarget({}, d), 0.0f);
}

TEST(CarAudioMath, SkidRatioApproachesTheTargetWithoutOvershoot) {
    const SkidSoundDef d{.changePerSecond = 10.0f};
    // The move is a share of the gap: 10 * 0.05 = 0.5 of 2 gives 1. At 0.5 s the share would be 5,
    // so it is capped at the whole gap.
    EXPECT_NEAR(approachSkid(0.0f, 2.0f, 0.05f, d), 1.0f, 1e-6f);
    EXPECT_NEAR(approachSkid(0.0f, 2.0f, 0.5f, d), 2.0f, 1e-6f) << "a long frame lands on the target";
    EXPECT_NEAR(approachSkid(1.0f, 0.0f, 0.02f, d), 0.8f, 1e-6f);
    EXPECT_EQ(approachSkid(0.4f, 1.0f, 0.0f, d), 0.4f);
    EXPECT_EQ(approachSkid(std::nanf(""), 1.0f, -1.0f, d), 0.0f);
}

}  // namespace
}  // namespace engine
