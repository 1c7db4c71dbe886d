#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "TrafficFixture.h"

namespace engine::testing {
namespace {

// An approach along +z that ends at a junction at z = 50. Both ways through it run straight on
// to z = 70, so whichever one a car picks, the junction is the stretch from 50 to 70.
class TrafficGiveWayTest : public TrafficTest {
protected:
    static constexpr float kJunctionZ = 50.0f;

    TrafficNetwork& build() {
        return makeNetwork({straightLane(0.0f, kJunctionZ, 10.0f, {1, 2}), straightLane(kJunctionZ, 70.0f, 10.0f, {3}),
                            straightLane(kJunctionZ, 70.0f, 10.0f, {3}), straightLane(70.0f, 600.0f, 10.0f)});
    }

    Object& makePlayer(glm::vec3 at, float headingDegrees) {
        Object& player = runtime->createObject("PlayerCar");
        player.tag = "Player";
        place(player, at, headingDegrees);
        return player;
    }

    static void place(Object& player, glm::vec3 at, float headingDegrees) {
        player.transform().localPosition = at;
        player.transform().localRotation = glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0));
    }

    // Runs `s` seconds and returns the furthest the car's front bumper got.
    float furthestFront(const TrafficCar& car, float s) {
        float furthest = -1e9f;
        for (int i = 0, n = static_cast<int>(s / kStep + 0.5f); i < n; ++i) {
            runtime->frame(kStep);
            furthest = std::max(furthest, car.transform().position().z + 0.5f * car.lengthMeters);
        }
        return furthest;
    }
};

TEST_F(TrafficGiveWayTest, WaitsAtTheJunctionsEdgeWhileThePlayerStandsInItAndGoesWhenItLeaves) {
    build();
    // Standing across the way through, as a car turning across it would.
    Object& player = makePlayer({0.0f, 0.8f, 60.0f}, 90.0f);
    TrafficCar& car = makeCar(0, 5.0f);
    const float furthest = furthestFront(car, 20.0f);
    // Following the player alone would have brought it up to 2.5 m from the player's side,
    // inside the junction; it waits at the edge instead.
    EXPECT_LE(furthest, kJunctionZ - car.stopMarginMeters + 0.1f);
    EXPECT_GT(furthest, kJunctionZ - car.stopMarginMeters - 1.0f) << "it drove up to the edge";
    EXPECT_EQ(car.lane, 0);
    EXPECT_LT(car.speedMps(), 0.01f);
    EXPECT_EQ(car.hold(), TrafficHold::Player);

    player.transform().localPosition.x = 30.0f;
    seconds(10.0f);
    EXPECT_EQ(car.lane, 3) << "through the junction once it was clear";
}

TEST_F(TrafficGiveWayTest, WaitsForAPlayerAboutToDriveIntoTheJunctionThenFollowsIt) {
    build();
    // Coming from the side at 8 m/s, 12 m short of the way through: there in 1.5 s. This car,
    // 12 m from the junction at 10 m/s, would be in it by then and stop there in the way.
    Object& player = makePlayer({-12.0f, 0.8f, 60.0f}, 90.0f);
    TrafficCar& car = makeCar(0, 0.0f);
    car.placeOn(0, 38.0f - 0.5f * car.lengthMeters, 10.0f);
    float furthest = -1e9f;
    for (int i = 0; i < 90; ++i) {
        player.transform().localPosition.x += 8.0f * kStep;
        runtime->frame(kStep);
        furthest = std::max(furthest, car.transform().position().z + 0.5f * car.lengthMeters);
    }
    EXPECT_LE(furthest, kJunctionZ - car.stopMarginMeters + 0.1f);
    EXPECT_EQ(car.lane, 0);
    // Gone by: nothing foresees it coming back.
    for (int i = 0; i < 400; ++i) {
        player.transform().localPosition.x += 8.0f * kStep;
        runtime->frame(kStep);
    }
    EXPECT_EQ(car.lane, 3);
}

TEST_F(TrafficGiveWayTest, APlayerComingUpBehindDoesNotHoldItAtTheJunction) {
    build();
    // Right behind at the same speed: foreseen along its way it would seem to be in the
    // junction, but it can only get there after this car.
    Object& player = makePlayer({0.0f, 0.8f, 28.0f}, 0.0f);
    TrafficCar& car = makeCar(0, 0.0f);
    car.placeOn(0, 38.0f, 10.0f);
    float slowest = 1e9f;
    for (int i = 0; i < 200; ++i) {
        player.transform().localPosition.z += 10.0f * kStep;
        runtime->frame(kStep);
        slowest = std::min(slowest, car.speedMps());
    }
    EXPECT_GT(slowest, 9.0f);
    EXPECT_EQ(car.lane, 3);
}

TEST_F(TrafficGiveWayTest, APlayerStandingAtAnAngleIsInTheLaneWhereverItsLengthReaches) {
    makeNetwork({straightLane(0.0f, 500.0f, 12.0f)});
    // Its middle is 2.4 m to the side, further than a car's middle can be and still be in the
    // lane; turned 53 degrees, its tail is 0.6 m from the lane's centre and its rear corner at
    // z = 57.85.
    makePlayer({2.4f, 0.8f, 60.0f}, 53.0f);
    TrafficCar& car = makeCar(0, 0.0f);
    const float furthest = furthestFront(car, 20.0f);
    EXPECT_LT(furthest, 57.85f - 1.0f) << "it stopped short of the player's rear corner";
    EXPECT_LT(car.speedMps(), 0.01f);
    EXPECT_EQ(car.hold(), TrafficHold::Player);
}

// Turned 45 degrees with its middle 3 m to the side, the player's car lies outside the lane
// but for one corner, 0.7 m from the lane's centre at z = 59.12: well inside a car 1.8 m wide.
TEST_F(TrafficGiveWayTest, APlayersCarWithOnlyACornerInTheLaneIsNotDrivenInto) {
    makeNetwork({straightLane(0.0f, 500.0f, 12.0f)});
    makePlayer({3.0f, 0.8f, 60.0f}, 45.0f);
    TrafficCar& car = makeCar(0, 0.0f);
    const float furthest = furthestFront(car, 20.0f);
    EXPECT_LT(furthest, 59.12f - 0.1f) << "it stopped short of the corner";
    EXPECT_LT(car.speedMps(), 0.01f);
    EXPECT_EQ(car.hold(), TrafficHold::Player);
}

}  // namespace
}  // namespace engine::testing
