/*
 * Feeds fixed pedal readings to ContinuousMapping and SeparateMapping and compares the throttle
 * and brake that come back. Both suites share one row type, and each test body makes a single call
 * with no scene or setup, so a row stands on its own. The rows where two pedals are held together
 * are the ones that fix which pedal wins.
 */
#include <gtest/gtest.h>

#include "game/driving/PedalMapping.h"

namespace game {
namespace {

// Pedals left out of a row keep the defaults of PedalReading. Designated initializers must follow
// its declaration order, so a new row has to name its fields in that order. The expected pair is
// throttle, then brake.
struct MappingCase {
    const char* what;
    PedalReading in;
    PedalCommand expected;
};

class ContinuousMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ContinuousMappingTest, GivesThrottleAndBrake) {
    const MappingCase& c = GetParam();
    const PedalCommand got = ContinuousMapping(c.in);
    EXPECT_FLOAT_EQ(got.throttle, c.expected.throttle) << c.what;
    EXPECT_FLOAT_EQ(got.brake, c.expected.brake) << c.what;
}

// Reverse outranks gas, and gas outranks the brake pedal. A pedal counts as held only above 0.1,
// and gas becomes braking only below -0.1 m/s: full gas gives {0, 1} at -0.11 but {1, 0} at -0.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContinuousMappingTest,
    ::testing::Values(
        MappingCase{"at rest, gas only", {.gas = 1}, {1, 0}},
        MappingCase{"rolling back fast, gas brakes", {.gas = 1, .forwardSpeedMps = -2.0f}, {0, 1}},
        MappingCase{"rolling back just past -0.1", {.gas = 1, .forwardSpeedMps = -0.11f}, {0, 1}},
        MappingCase{"exactly -0.1 is not rolling back", {.gas = 1, .forwardSpeedMps = -0.1f}, {1, 0}},
        MappingCase{"gas and reverse: reverse wins", {.gas = 1, .gasBack = 1}, {-1, 0}},
        MappingCase{"reverse while rolling forward still drives back", {.gasBack = 1, .forwardSpeedMps = 8}, {-1, 0}},
        MappingCase{"brake with gas is ignored", {.gas = 1, .brake = 1}, {1, 0}},
        MappingCase{"brake with reverse is ignored", {.gasBack = 1, .brake = 1}, {-1, 0}},
        MappingCase{"brake alone", {.brake = 1, .forwardSpeedMps = 3}, {0, 1}},
        MappingCase{"gas at exactly 0.1 counts as released", {.gas = 0.1f, .brake = 1}, {0, 1}},
        MappingCase{"reverse at exactly 0.1 counts as released", {.gas = 1, .gasBack = 0.1f}, {1, 0}},
        MappingCase{"half gas passes on as it is", {.gas = 0.5f}, {0.5f, 0}},
        MappingCase{"half reverse passes on as it is", {.gasBack = 0.4f}, {-0.4f, 0}},
        MappingCase{"nothing held", {}, {0, 0}}));

class SeparateMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(SeparateMappingTest, GivesThrottleAndBrake) {
    const MappingCase& c = GetParam();
    const PedalCommand got = SeparateMapping(c.in);
    EXPECT_FLOAT_EQ(got.throttle, c.expected.throttle) << c.what;
    EXPECT_FLOAT_EQ(got.brake, c.expected.brake) << c.what;
}

// Without Control, gas is the throttle and the reverse pedal is the brake, each on its own, so
// both can be 1 at once. With Control, only the reverse pedal counts, as negative throttle.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeparateMappingTest,
    ::testing::Values(
        MappingCase{"gas drives forward", {.gas = 1}, {1, 0}},
        MappingCase{"reverse pedal brakes, never a negative throttle", {.gasBack = 1, .forwardSpeedMps = -3}, {0, 1}},
        MappingCase{"gas and reverse: forward and braked together", {.gas = 1, .gasBack = 1}, {1, 1}},
        MappingCase{"Control turns the reverse pedal into reverse", {.gasBack = 1, .controlKeyHeld = true}, {-1, 0}},
        MappingCase{"Control ignores the gas pedal", {.gas = 1, .controlKeyHeld = true}, {0, 0}},
        MappingCase{"the brake pedal is not read", {.brake = 1}, {0, 0}},
        MappingCase{"the brake pedal is not read with Control", {.brake = 1, .controlKeyHeld = true}, {0, 0}}));

}  // namespace
}  // namespace game
