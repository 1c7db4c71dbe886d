/*
 * Checks the automatic gearbox apart from the car: which gear it picks and what engine speed it
 * reports for a wheel speed and throttle. Gearbox keeps its gear between updates, so some tests
 * sweep one box through many updates while the table test starts a new box for each case.
 */
#include "engine/vehicle/Gearbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(Gearbox, ShiftsUpWithSpeedAndDownWhenSlowing) {
    Gearbox box;
    const GearboxDef& d = box.def();
    int last = box.gear();
    for (float wheelRpm = 0.0f; wheelRpm <= 2000.0f; wheelRpm += 10.0f) {
        box.update(wheelRpm, 1.0f);
        EXPECT_GE(box.gear(), last) << "never shifts down while speeding up, at " << wheelRpm;
        EXPECT_LE(box.engineRpm(), d.redlineRpm);
        EXPECT_GE(box.engineRpm(), d.idleRpm);
        last = box.gear();
    }
    EXPECT_EQ(box.gear(), static_cast<int>(d.forwardRatios.size()));
    // Slowing without throttle has to bring the same box back down through its gears to first.
    for (float wheelRpm = 2000.0f; wheelRpm >= 0.0f; wheelRpm -= 10.0f) box.update(wheelRpm, 0.0f);
    EXPECT_EQ(box.gear(), 1);
    EXPECT_FLOAT_EQ(box.engineRpm(), d.idleRpm);
}

struct RpmCase {
    const char* name;
    float wheelRpm;
    float throttle;
    int gear;
    float rpm;
};

TEST(Gearbox, RevsFromWheelSpeedGearAndClutch) {
    const GearboxDef d;
    // In first gear the engine turns this many times for each turn of the wheels.
    const float first = d.forwardRatios[0] * d.finalDrive;
    const RpmCase cases[] = {
        {"standing, no throttle: idle", 0.0f, 0.0f, 1, d.idleRpm},
        {"standing, full throttle: launch revs", 0.0f, 1.0f, 1, d.launchRpm},
        {"standing, half throttle", 0.0f, 0.5f, 1, d.idleRpm + 0.5f * (d.launchRpm - d.idleRpm)},
        {"first gear, rolling", 400.0f, 1.0f, 1, 400.0f * first},
        {"reverse, rolling back", -300.0f, -1.0f, -1, 300.0f * d.reverseRatio * d.finalDrive},
        {"reverse, creeping: launch revs", -10.0f, -1.0f, -1, d.launchRpm},
        {"damaged wheel speed is ignored", std::nanf(""), 1.0f, 1, d.idleRpm},
    };
    for (const RpmCase& c : cases) {
        // A new box for each row keeps the gear left by one case from affecting the next.
        Gearbox box(d);
        box.update(c.wheelRpm, c.throttle);
        EXPECT_EQ(box.gear(), c.gear) << c.name;
        EXPECT_NEAR(box.engineRpm(), c.rpm, 1.0f) << c.name;
    }
}

TEST(Gearbox, LeavesReverseOnlyWhenNotRollingBackwards) {
    Gearbox box;
    box.update(-300.0f, -1.0f);
    ASSERT_EQ(box.gear(), -1);
    // Forward throttle alone does not leave reverse. The wheels still turn at -300 rpm, so gear -1
    // stays until they stop.
    box.update(-300.0f, 1.0f);
    EXPECT_EQ(box.gear(), -1) << "still rolling backwards fast";
    box.update(0.0f, 1.0f);
    EXPECT_EQ(box.gear(), 1);
}

}  // namespace
}  // namespace engine
