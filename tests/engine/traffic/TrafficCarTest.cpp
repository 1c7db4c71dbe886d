/*
 * Drives traffic cars through a running engine and checks how they respond to the lane, a car or
 * player ahead, lights and dead ends. A test lays a network, places cars by lane and distance,
 * lets time pass frame by frame or with seconds(), then reads position, speed and hold(), which
 * names what is stopping the car. Many expected positions follow from an acceleration of 2.5 m/s².
 * Tests that repeat a scene call makeRuntime() at the start of each round, so that one round does
 * not carry over into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "TrafficFixture.h"
#include "engine/physics/Rigidbody.h"

namespace engine::testing {
namespace {

TEST_F(TrafficTest, CarFollowsItsLaneAtTheLaneSpeedWithSmoothAcceleration) {
    makeNetwork({straightLane(0.0f, 500.0f, 10.0f)});
    TrafficCar& car = makeCar(0, 10.0f);
    runtime->frame(kStep);
    EXPECT_EQ(car.object().tag, "TrafficCar");
    ASSERT_NE(car.object().getComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(car.object().getComponent<Rigidbody>()->isKinematic);
    float lastSpeed = car.speedMps();
    float largestChange = 0.0f;
    for (int i = 0; i < 500; ++i) {
        runtime->frame(kStep);
        largestChange = std::max(largestChange, std::fabs(car.speedMps() - lastSpeed));
        lastSpeed = car.speedMps();
    }
    EXPECT_NEAR(car.speedMps(), 10.0f, 1e-4f);
    // The 500 steps make ten seconds, so one step is 0.02 s and may change the speed by 0.05 m/s
    // at most.
    EXPECT_LE(largestChange, car.accelerationMps2 * kStep + 1e-4f) << "no jumps in speed";
    // 4 s of speeding up at 2.5 m/s² (20 m) and 6 s at 10 m/s (60 m).
    EXPECT_NEAR(car.transform().position().z, 10.0f + 80.0f, 0.5f);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 1e-4f);
    EXPECT_GT(car.transform().forward().z, 0.9999f);
    EXPECT_EQ(car.hold(), TrafficHold::None);
}

TEST_F(TrafficTest, CarTurnsWithACurvedLaneAndCarriesOnIntoTheNext) {
    Lane bend;
    bend.points = {{0, 0, 0}, {0, 0, 40}, {10, 0, 50}, {50, 0, 50}};
    bend.smooth = true;
    bend.speedLimitMps = 8.0f;
    bend.next = {1};
    Lane onward;
    onward.points = {{50, 0, 50}, {300, 0, 50}};
    onward.speedLimitMps = 8.0f;
    TrafficNetwork& network = makeNetwork({bend, onward});
    TrafficCar& car = makeCar(0, 0.0f);
    float furthestOff = 0.0f;
    // The bend is about 95 m long and takes some 13 s at 8 m/s with the run-up. The cap of 1000
    // steps, or 20 s, ends the loop if the car never leaves it.
    for (int i = 0; i < 1000 && car.lane == 0; ++i) {
        runtime->frame(kStep);
        // Uses the car's current lane, so the step that crosses into lane 1 is compared as well.
        const LanePoint on = network.network()->at(car.lane, car.distanceMeters);
        furthestOff = std::max(furthestOff, glm::distance(on.position, car.transform().position()));
    }
    EXPECT_EQ(car.lane, 1);
    EXPECT_LT(furthestOff, 1e-3f);
    seconds(2.0f);
    EXPECT_GT(car.transform().forward().x, 0.999f) << "now heading along +x";
    EXPECT_NEAR(car.transform().position().z, 50.0f, 1e-3f);
}

TEST_F(TrafficTest, JunctionChoicesAreRandomButReplayWithTheSeed) {
    const auto run = [this](std::uint32_t seed) {
        // A fresh runtime with the given seed, so that both runs with 11 begin alike.
        makeRuntime(seed);
        // One approach splitting into a left and a right road.
        makeNetwork({straightLane(0, 20, 10, {1, 2}), straightLane(20, 400, 10, {}, 0.0f),
                     straightLane(20, 400, 10, {}, 0.0f)});
        std::vector<int> picks;
        for (int i = 0; i < 16; ++i) {
            // Starts 5 m before the fork. Three seconds of speeding up cover about 11 m, enough to
            // be on one of the two roads when the lane is read.
            TrafficCar& car = makeCar(0, 15.0f);
            seconds(3.0f);
            picks.push_back(car.lane);
            // Clears the road, so the next car is not held up by this one.
            runtime->destroy(car.object());
        }
        return picks;
    };
    const std::vector<int> first = run(11);
    EXPECT_EQ(first, run(11));
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{1, 2}));
}

TEST_F(TrafficTest, CarStopsBehindAStoppedCarAtTheStandstillGapAndNeverCloser) {
    makeNetwork({straightLane(0.0f, 500.0f, 14.0f)});
    TrafficCar& parked = makeCar(0, 120.0f, "Parked");
    // A factor of zero leaves it no speed to drive at, so it stays at 120 m as an obstacle.
    parked.speedFactor = 0.0f;
    TrafficCar& car = makeCar(0, 0.0f);
    float smallestGap = 1e9f;
    for (int i = 0; i < 2000; ++i) {
        runtime->frame(kStep);
        // Positions are the cars' centres, so half of each length comes off to give the gap from
        // bumper to bumper.
        const float gap = parked.transform().position().z - car.transform().position().z -
                          0.5f * (car.lengthMeters + parked.lengthMeters);
        smallestGap = std::min(smallestGap, gap);
    }
    EXPECT_GT(car.transform().position().z, 100.0f) << "it drove up first";
    // Compares the smallest gap of the whole run, not the last one, so coming too close even for a
    // single step fails.
    EXPECT_NEAR(smallestGap, car.standstillGapMeters, 0.3f);
    EXPECT_LT(car.speedMps(), 0.01f);
    EXPECT_EQ(car.hold(), TrafficHold::Car);
    // The one ahead drives off: so does this one.
    parked.speedFactor = 1.0f;
    seconds(5.0f);
    EXPECT_GT(car.speedMps(), 5.0f);
}

TEST_F(TrafficTest, CarKeepsItsGapBehindThePlayerFoundByTag) {
    makeNetwork({straightLane(0.0f, 500.0f, 14.0f)});
    Object& player = runtime->createObject("PlayerCar");
    // The tag is what marks this object as the player: it has no TrafficCar and was placed on no
    // lane.
    player.tag = "Player";
    player.transform().localPosition = {0.4f, 0.8f, 90.0f};  // a little off the lane's centre
    player.addComponent<Collider>().size = {1.8f, 1.4f, 4.5f};
    TrafficCar& car = makeCar(0, 0.0f);
    seconds(30.0f);
    // The player's length is taken from the car's playerLengthMeters, not from the collider added
    // above.
    const float gap = 90.0f - car.transform().position().z - 0.5f * (car.lengthMeters + car.playerLengthMeters);
    EXPECT_NEAR(gap, car.standstillGapMeters, 0.3f);
    EXPECT_EQ(car.hold(), TrafficHold::Player);
    // In the next lane over it is no longer in the way.
    player.transform().localPosition.x = 3.5f;
    seconds(3.0f);
    EXPECT_GT(car.speedMps(), 4.0f);
    EXPECT_GT(car.transform().position().z, 90.0f);
}

class TrafficLightStopTest : public TrafficTest {
protected:
    // A 300 m road with a stop line at 100 m governed by the light "north".
    void build(LightCycle cycle) {
        light = &makeLight("north", cycle);
        makeNetwork({straightLane(0.0f, 300.0f, 12.0f)}, {StopLine{.lane = 0, .distanceMeters = 100.0f, .light = "north"}});
    }
    // Null until build() runs and replaced by each build(), so a test that makes a new runtime has
    // to build again before using it.
    TrafficLight* light = nullptr;
};

TEST_F(TrafficLightStopTest, CarStopsAtARedLineWithinAMetreAndGoesAtGreen) {
    // Red from the start until 30 s, then green.
    build(LightCycle{.greenSeconds = 10.0f, .amberSeconds = 3.0f, .redSeconds = 30.0f, .offsetSeconds = 13.0f});
    TrafficCar& car = makeCar(0, 0.0f);
    // The offset of 13 s skips 10 s of green and 3 s of amber, so at 25 s the 30 s of red still
    // have 5 s to run.
    seconds(25.0f);
    EXPECT_EQ(light->state(), LightState::Red);
    EXPECT_LT(car.speedMps(), 0.01f);
    EXPECT_EQ(car.hold(), TrafficHold::Light);
    const float toLine = frontToZ(car, 100.0f);
    EXPECT_GE(toLine, 0.0f);
    EXPECT_LE(toLine, 1.0f);
    // Now at 31 s, one second into green. At 2.5 m/s² the car covers about 1.25 m in that time,
    // more than the metre at most that it stood back.
    seconds(6.0f);
    EXPECT_EQ(light->state(), LightState::Green);
    EXPECT_GT(car.speedMps(), 1.0f);
    EXPECT_LT(frontToZ(car, 100.0f), 0.0f) << "over the line";
}

TEST_F(TrafficLightStopTest, AmberStopsACarWithRoomToStopAndLetsACloseOneThrough) {
    struct Case {
        float speedFactor;
        bool stops;
    };
    // Amber comes at 10 s. At 12 m/s the car is then 7 m before the line, too close to stop
    // comfortably; at 6 m/s it is 45 m away.
    for (const Case c : {Case{1.0f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.speedFactor);
        makeRuntime(7);
        build(LightCycle{.greenSeconds = 10.0f, .amberSeconds = 3.0f, .redSeconds = 30.0f});
        TrafficCar& car = makeCar(0, 0.0f);
        // At factor 1 the car reaches 12 m/s after 4.8 s and 28.8 m, then drives 5.2 s at that
        // speed, so its centre is at 91.2 m when amber comes. At factor 0.5 it is at 52.8 m.
        car.speedFactor = c.speedFactor;
        // Red lasts from 13 s to 43 s, so at 30 s a car that stopped is still waiting and one that
        // went through is well past the line.
        seconds(30.0f);
        EXPECT_EQ(light->state(), LightState::Red);
        EXPECT_EQ(frontToZ(car, 100.0f) >= 0.0f, c.stops) << "front to line " << frontToZ(car, 100.0f);
    }
}

TEST_F(TrafficTest, LightWithAMissingIdLetsTrafficThroughAndWarnsOnce) {
    makeNetwork({straightLane(0.0f, 300.0f, 12.0f)}, {StopLine{.lane = 0, .distanceMeters = 50.0f, .light = "nowhere"}});
    TrafficCar& car = makeCar(0, 0.0f);
    seconds(10.0f);
    EXPECT_LT(frontToZ(car, 50.0f), 0.0f);
    // The car approaches the missing light over many steps, so a count of one shows that the
    // warning is not repeated with each of them.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("\"nowhere\"") != std::string::npos; }),
              1);
}

TEST_F(TrafficTest, CarWaitsAtTheEndOfADeadEndLane) {
    makeNetwork({straightLane(0.0f, 60.0f, 12.0f)});
    TrafficCar& car = makeCar(0, 0.0f);
    seconds(20.0f);
    EXPECT_LT(car.speedMps(), 0.01f);
    EXPECT_EQ(car.hold(), TrafficHold::LaneEnd);
    EXPECT_GE(frontToZ(car, 60.0f), 0.0f);
    EXPECT_LE(frontToZ(car, 60.0f), 1.0f);
}

TEST_F(TrafficTest, DamagedDrivingValuesStillGiveACarThatDrivesAndStops) {
    struct Case {
        const char* what;
        void (*damage)(TrafficCar&);
    };
    // Each entry spoils a single field, so a failure points to it. The lambdas capture nothing,
    // which is what lets them convert to plain function pointers.
    const Case cases[] = {
        {"negative acceleration", [](TrafficCar& c) { c.accelerationMps2 = -5.0f; }},
        {"no comfortable braking", [](TrafficCar& c) { c.comfortBrakingMps2 = 0.0f; }},
        {"negative hard braking", [](TrafficCar& c) { c.maxBrakingMps2 = -1.0f; }},
        {"no length", [](TrafficCar& c) { c.lengthMeters = 0.0f; }},
        {"absurd speed factor", [](TrafficCar& c) { c.speedFactor = 1e9f; }},
        {"negative time gap", [](TrafficCar& c) { c.timeGapSeconds = -3.0f; }},
        {"not a number", [](TrafficCar& c) { c.standstillGapMeters = std::nanf(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeRuntime(7);
        makeNetwork({straightLane(0.0f, 400.0f, 10.0f)});
        TrafficCar& parked = makeCar(0, 200.0f, "Parked");
        parked.speedFactor = 0.0f;
        TrafficCar& car = makeCar(0, 0.0f);
        c.damage(car);
        seconds(60.0f);
        const glm::vec3 at = car.transform().position();
        // Comes first and as an ASSERT: if a NaN reached the position, the comparisons below would
        // tell nothing more.
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_GT(at.z, 150.0f) << "it drove";
        EXPECT_LT(car.speedMps(), 0.01f) << "and stopped behind the parked car";
        // Asks only that the two bodies do not touch, since the standstill gap is itself one of
        // the spoiled values.
        EXPECT_LT(at.z + 0.5f * car.lengthMeters, 200.0f - 0.5f * parked.lengthMeters);
    }
}

// The game's road sensors are trigger volumes that see cars: a traffic car passing one is one
// entry and one exit, however many steps it spends inside.
class PassCounter : public Component {
public:
    int enters = 0;
    int exits = 0;
    // The comparison adds 1 for a traffic car and 0 for anything else that enters.
    void onTriggerEnter(Object& other) override { enters += other.tag == "TrafficCar"; }
    void onTriggerExit(Object& other) override { exits += other.tag == "TrafficCar"; }
};

TEST_F(TrafficTest, ATriggerOnTheRoadSeesOneEnterAndOneExitAsACarPasses) {
    makeNetwork({straightLane(0.0f, 300.0f, 12.0f)});
    Object& sensor = runtime->createObject("Sensor");
    sensor.transform().localPosition = {0.0f, 1.0f, 60.0f};
    sensor.addComponent<Collider>().isTrigger = true;
    sensor.getComponent<Collider>()->size = {8.0f, 4.0f, 2.0f};
    PassCounter& counter = sensor.addComponent<PassCounter>();
    TrafficCar& car = makeCar(0, 0.0f);
    // Reaching 12 m/s takes 4.8 s and 28.8 m, and the other 2.7 s cover 32.4 m, which puts the
    // centre at 61.2 m. The sensor spans 59 to 61 m, so the car's body still overlaps it.
    seconds(7.5f);
    ASSERT_NEAR(car.transform().position().z, 61.0f, 1.0f) << "over the sensor";
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.exits, 0);
    seconds(7.5f);
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.exits, 1);
}

TEST_F(TrafficTest, WheelsSpinWithTheDistanceDriven) {
    makeNetwork({straightLane(0.0f, 300.0f, 10.0f)});
    TrafficCar& car = makeCar(0, 0.0f);
    Object& wheel = runtime->createObject("Wheel", &car.object());
    car.wheels = {Handle<Object>(wheel)};
    car.wheelRadiusMeters = 0.5f;
    runtime->frame(kStep);
    seconds(4.0f);
    // 4 s at 2.5 m/s² is 20 m: 40 radians on a 0.5 m wheel, 6.37 turns; about x only.
    const glm::quat spun = wheel.transform().localRotation;
    EXPECT_NEAR(std::fabs(spun.y) + std::fabs(spun.z), 0.0f, 1e-4f);
    // The car started at 0 m, so its place on the lane is also the distance driven. Whole turns
    // drop out: 40 radians less six turns leave about 2.3.
    const float expected = std::fmod(car.distanceMeters / car.wheelRadiusMeters, 2.0f * glm::pi<float>());
    const glm::quat wanted = glm::angleAxis(expected, glm::vec3(1, 0, 0));
    // A quaternion and its negative are the same rotation, so the sign of the dot product does not
    // matter.
    EXPECT_GT(std::fabs(glm::dot(spun, wanted)), 0.9999f);
}

}  // namespace
}  // namespace engine::testing
