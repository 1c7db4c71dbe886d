/*
 * Checks the pedal choice that brings a car to rest in a parking bay, first one state at a time
 * and then over a whole stop. A view holds the signed distance along the bay, negative while short
 * of its centre, and the signed speed. The long runs close the loop: PointCar's position and speed
 * go into parkingPedals, the pedals move the car, and parkedInPlace judges where it ends.
 */
#include "game/autopilot/ParkingStop.h"

#include <cmath>

#include <gtest/gtest.h>

#include "CarModel.h"

namespace game {
namespace {

enum class Expect { Gas, Brake, Reverse };

TEST(ParkingStop, PedalsForEachPlaceAndSpeed) {
    struct Case {
        const char* name;
        ParkingView view;
        Expect expected;
    } cases[] = {
        {"short and still: creep on", {-3.0f, 0.0f}, Expect::Gas},
        {"short and fast: brake", {-1.0f, 4.0f}, Expect::Brake},
        {"in place and rolling: brake", {0.1f, 0.4f}, Expect::Brake},
        {"in place and still: hold", {-0.2f, 0.0f}, Expect::Brake},
        {"past and still: back up", {1.5f, 0.0f}, Expect::Reverse},
        {"past and still rolling on: brake", {1.5f, 0.8f}, Expect::Brake},
        {"short while backing: stop first", {-1.0f, -0.6f}, Expect::Brake},
    };
    for (const Case& c : cases) {
        const AutopilotPedals p = parkingPedals(c.view);
        switch (c.expected) {
            case Expect::Gas:
                // More than 0.1 is asked for because a gas value inside the bridge's dead band
                // would leave the car standing.
                EXPECT_GT(p.gas, 0.1f) << c.name;
                EXPECT_EQ(p.brake, 0.0f) << c.name;
                break;
            case Expect::Brake:
                EXPECT_GT(p.brake, 0.0f) << c.name;
                EXPECT_EQ(p.gas, 0.0f) << c.name;
                EXPECT_EQ(p.gasBack, 0.0f) << c.name;
                break;
            case Expect::Reverse:
                EXPECT_GT(p.gasBack, 0.1f) << c.name;
                EXPECT_EQ(p.gas, 0.0f) << c.name;
                break;
        }
    }
}

// From the approach speeds the autopilot arrives with, the car ends at rest within the
// tolerance of the bay's centre, also after an overshoot.
TEST(ParkingStop, ComesToRestInPlace) {
    struct Case {
        float alongM;
        float speedMps;
    } cases[] = {{-12.0f, 5.0f}, {-12.0f, 1.0f}, {-6.0f, 0.0f}, {-2.0f, 4.0f}, {2.5f, 0.0f}};
    const ParkingDef def;
    for (const Case& c : cases) {
        testing::PointCar car{c.alongM, c.speedMps};
        // 1800 steps of 1/60 s give each start 30 s to stop, and to back up if it is past the
        // centre.
        for (int frame = 0; frame < 60 * 30; ++frame) {
            car.step(parkingPedals({car.positionM, car.speedMps}, def), 1.0f / 60.0f);
        }
        // Exactly zero can be reached because PointCar clamps braking at rest; a policy still
        // pulsing the gas would fail here.
        EXPECT_EQ(car.speedMps, 0.0f) << c.alongM << " m, " << c.speedMps << " m/s";
        EXPECT_LE(std::fabs(car.positionM), def.toleranceM) << c.alongM << " m, " << c.speedMps << " m/s";
        EXPECT_TRUE(parkedInPlace({car.positionM, car.speedMps}, def));
    }
}

TEST(ParkingStop, ParkedOnlyWhenStillAndInPlace) {
    EXPECT_TRUE(parkedInPlace({0.0f, 0.0f}));
    // 0.3 m/s still counts as rolling, and half a metre off on either side is outside the default
    // tolerance.
    EXPECT_FALSE(parkedInPlace({0.0f, 0.3f}));
    EXPECT_FALSE(parkedInPlace({-0.5f, 0.0f}));
    EXPECT_FALSE(parkedInPlace({0.5f, 0.0f}));
}

}  // namespace
}  // namespace game
