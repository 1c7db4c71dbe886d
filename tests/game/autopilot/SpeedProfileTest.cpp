#include "game/autopilot/SpeedProfile.h"

#include <gtest/gtest.h>

#include "CarModel.h"

namespace game {
namespace {

TEST(SpeedProfile, StoppingSpeedIsZeroAtAndBeforeThePoint) {
    EXPECT_EQ(stoppingSpeed(0.0f, 2.5f), 0.0f);
    EXPECT_EQ(stoppingSpeed(-3.0f, 2.5f), 0.0f);
    EXPECT_EQ(stoppingSpeed(10.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(stoppingSpeed(20.0f, 2.5f), 10.0f);
}

// From any approach the car must come to rest short of the stop point, and not far short.
TEST(SpeedProfile, StopsJustBeforeAStopPoint) {
    struct Case {
        float startSpeedMps;
        float distanceM;
    } cases[] = {{0.0f, 40.0f}, {5.0f, 30.0f}, {11.0f, 60.0f}, {11.0f, 25.0f}, {14.0f, 100.0f}, {3.0f, 4.0f}};
    for (const Case& c : cases) {
        testing::PointCar car{0.0f, c.startSpeedMps};
        const float dt = 1.0f / 60.0f;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            car.step(approachPedals(car.speedMps, 11.0f, c.distanceM - car.positionM, 2.5f), dt);
        }
        EXPECT_EQ(car.speedMps, 0.0f) << c.startSpeedMps << " m/s, " << c.distanceM << " m";
        EXPECT_LE(car.positionM, c.distanceM) << c.startSpeedMps << " m/s, " << c.distanceM << " m";
        EXPECT_GE(car.positionM, c.distanceM - 1.5f) << c.startSpeedMps << " m/s, " << c.distanceM << " m";
    }
}

TEST(SpeedProfile, PedalsNeverPressGasAndBrakeTogether) {
    const float speeds[] = {0.0f, 0.5f, 3.0f, 11.0f, 20.0f};
    const float targets[] = {0.0f, 0.04f, 1.0f, 11.0f, 30.0f};
    for (float v : speeds) {
        for (float t : targets) {
            const AutopilotPedals p = pedalsFor(v, t);
            EXPECT_FALSE(p.gas > 0.0f && p.brake > 0.0f) << v << " -> " << t;
            EXPECT_GE(p.gas, 0.0f);
            EXPECT_LE(p.gas, 1.0f);
            EXPECT_GE(p.brake, 0.0f);
            EXPECT_LE(p.brake, 1.0f);
            EXPECT_EQ(p.gasBack, 0.0f);
            // A gas value at or under the bridge's 0.1 dead band would do nothing.
            EXPECT_TRUE(p.gas == 0.0f || p.gas > 0.1f) << v << " -> " << t;
        }
    }
    EXPECT_EQ(pedalsFor(0.3f, 0.0f).brake, 1.0f);  // nearly still: hold it fully
    EXPECT_GT(pedalsFor(0.0f, 11.0f).gas, 0.9f);
}

TEST(SpeedProfile, BendsAheadLowerTheSpeedInTime) {
    // 100 m north then a right-angle turn east.
    const RoutePath route({{0, 0}, {0, 100}, {50, 100}});
    const SpeedDef def;
    const float far = curveSpeed(def, route, 0.0f);
    const float near = curveSpeed(def, route, 90.0f);
    const float at = curveSpeed(def, route, 100.0f);
    const float after = curveSpeed(def, route, 120.0f);
    EXPECT_FLOAT_EQ(far, def.cruiseMps);
    EXPECT_LT(near, def.cruiseMps);
    EXPECT_LT(at, near);
    EXPECT_GE(at, def.minCurveMps);
    EXPECT_FLOAT_EQ(after, def.cruiseMps);
    // Braking from the cruise speed at the planned rate reaches the bend's speed at the bend.
    for (float s = 0.0f; s < 100.0f; s += 5.0f) {
        const float v = curveSpeed(def, route, s);
        EXPECT_LE(v * v, at * at + 2.0f * def.brakingMps2 * (100.0f - s) + 0.5f) << s;
    }
}

// What a light's amber is judged by: the slowest the car will go on the stretch it must clear,
// the bend itself and not the braking towards it.
TEST(SpeedProfile, TheSlowestBendOfAStretchIsTheBendsOwnSpeed) {
    const RoutePath route({{0, 0}, {0, 100}, {50, 100}});
    const SpeedDef def;
    const float bend = curveSpeed(def, route, 100.0f);
    EXPECT_FLOAT_EQ(slowestBend(def, route, 0.0f, 80.0f), def.cruiseMps) << "straight all the way";
    EXPECT_NEAR(slowestBend(def, route, 0.0f, 110.0f), bend, 0.05f) << "the turn at 100 m is on it";
    EXPECT_LT(slowestBend(def, route, 0.0f, 110.0f), curveSpeed(def, route, 80.0f));
    EXPECT_FLOAT_EQ(slowestBend(def, route, 120.0f, 140.0f), def.cruiseMps) << "past the turn";
}

}  // namespace
}  // namespace game
