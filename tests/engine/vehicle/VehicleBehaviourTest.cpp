/*
 * Drives the whole vehicle model through the physics world and checks how the car behaves: rest,
 * hold, acceleration, reverse, drift, collisions, reset and damaged settings. Most tests put a car
 * on the ground, let it settle for a while, bring it to speed, then hold one set of inputs and
 * measure. CarOnGround joins the world and the car, and run advances both with given inputs. Where
 * a test needs a peak or a lowest value, it sets the inputs once and steps the world itself,
 * reading the car after each step. Inputs stay in force until they are set again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "VehicleFixture.h"
#include "engine/vehicle/CarAudioMath.h"

namespace engine::testing {
namespace {

constexpr float kPi = 3.14159265f;

// What the skid sound and the drift counter read: each wheel's sliding share, summed.
float skidSum(const Vehicle& car) {
    // skidTarget takes the wheels as one array and is called with its default limits. A wheel adds
    // at most 1, so the sum cannot pass the number of wheels.
    float sliding[Vehicle::kWheelCount];
    for (int i = 0; i < Vehicle::kWheelCount; ++i) sliding[i] = car.wheel(i).slidingMps;
    return skidTarget(sliding);
}

TEST(VehicleBehaviour, BrakedOnFlatGroundComesTrulyToRestWithinThreeSeconds) {
    CarOnGround flat;
    // A second without input lets the car settle on its suspension, so the start does not disturb
    // what is measured later.
    flat.run(1.0f, {});
    ASSERT_TRUE(flat.accelerateTo(15.0f));
    flat.run(3.0f, {.brake = 1.0f});
    EXPECT_LT(std::fabs(flat.car->forwardSpeedMps()), 0.01f);
    const glm::vec3 stopped = flat.position();
    flat.run(2.0f, {.brake = 1.0f});
    // The distance is the stricter check: creeping at just under 0.01 m/s would pass the speed
    // limit but cover nearly 2 cm in these 2 s, and 5 mm is allowed.
    EXPECT_LT(glm::length(flat.position() - stopped), 0.005f);
    EXPECT_LT(std::fabs(flat.car->forwardSpeedMps()), 0.01f);
}

struct SlopeCase {
    const char* name;
    float yawRadians;  // 0 faces +Z, where the slope goes down
    VehicleInputs held;
};

TEST(VehicleBehaviour, BrakesHoldTheCarOnATenPercentSlopeAndReleasingLetsItRoll) {
    const SlopeCase cases[] = {
        {"handbrake, nose down the slope", 0.0f, {.handbrake = 1.0f}},
        {"handbrake, nose up the slope", kPi, {.handbrake = 1.0f}},
        {"foot brake, nose down the slope", 0.0f, {.brake = 1.0f}},
    };
    for (const SlopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is the slope as a ratio, so 0.1 is ten percent. A yaw of pi turns the
        // nose from +Z to -Z, which is uphill.
        CarOnGround slope(0.1f, c.yawRadians);
        // The parked position is taken after 2 s, so settling on the suspension does not count as
        // creeping.
        slope.run(2.0f, c.held);
        const glm::vec3 parked = slope.position();
        slope.run(10.0f, c.held);
        EXPECT_LT(glm::length(slope.position() - parked), 0.005f) << "creeping";
        EXPECT_TRUE(slope.car->holding());
        EXPECT_EQ(slope.car->wheelsInContact(), 4);
        // Releasing proves that the car was held by its brakes and not merely standing on level
        // ground.
        slope.run(3.0f, {});
        EXPECT_FALSE(slope.car->holding());
        EXPECT_GT(glm::length(slope.position() - parked), 1.0f) << "the slope is real: released, the car rolls";
    }
}

TEST(VehicleBehaviour, StockCarReachesItsTopSpeedAndAccelerationRange) {
    CarOnGround flat;
    flat.run(1.0f, {});
    float seconds = 0.0f;
    // A negative value means the speed has not been reached yet. If it never is, the lower limit
    // of 6 s fails the test.
    float toHundred = -1.0f;
    flat.car->setInputs({.throttle = 1.0f});
    for (; seconds < 60.0f; seconds += kStep) {
        flat.world.step(kStep);
        // 100 km/h is about 27.8 m/s. The step just taken ends at seconds + kStep, so that is the
        // time recorded.
        if (toHundred < 0.0f && flat.car->forwardSpeedMps() >= 100.0f / 3.6f) toHundred = seconds + kStep;
    }
    EXPECT_GE(toHundred, 6.0f);
    EXPECT_LE(toHundred, 10.0f);
    const float top = flat.car->forwardSpeedMps();
    EXPECT_GE(top, 40.0f);
    EXPECT_LE(top, 60.0f);
    flat.run(10.0f, {.throttle = 1.0f});
    // Ten more seconds at full throttle may add less than 1 m/s, which shows that top was close to
    // the true top speed and not a value met on the way up.
    EXPECT_LT(flat.car->forwardSpeedMps() - top, 1.0f) << "levelled off";
    EXPECT_GT(flat.car->gear(), 3);
    EXPECT_LT(skidSum(*flat.car), 0.1f) << "driving straight is no drift";
    EXPECT_GT(flat.car->engineRpm(), 4000.0f);
    EXPECT_GT(flat.heading().z, 0.99f) << "drives straight along +Z";
    EXPECT_GT(flat.position().z, 1000.0f);
}

TEST(VehicleBehaviour, ReverseIsSlowerThanForward) {
    CarOnGround flat;
    flat.run(1.0f, {});
    flat.run(20.0f, {.throttle = -1.0f});
    const float reverse = flat.car->forwardSpeedMps();
    EXPECT_LT(reverse, -5.0f);
    // Reverse speed is negative, so the limit is negated. The extra 0.5 m/s leaves room for a
    // small overshoot.
    EXPECT_GT(reverse, -(flat.car->tuning().maxReverseSpeedMps + 0.5f));
    EXPECT_LT(flat.position().z, -50.0f) << "backwards is -Z";
    EXPECT_EQ(flat.car->gear(), -1);
}

TEST(VehicleBehaviour, SteeringRightTurnsTheCarRight) {
    CarOnGround flat;
    flat.run(1.0f, {});
    ASSERT_TRUE(flat.accelerateTo(10.0f));
    flat.run(2.0f, {.steering = 0.5f, .throttle = 0.3f});
    EXPECT_GT(flat.car->steerAngleDegrees(), 0.0f);
    // A sideways part of 0.3 in the heading means a turn of at least about 17 degrees.
    EXPECT_GT(flat.heading().x, 0.3f) << "heading swings from +Z toward +X";
    EXPECT_GT(flat.position().x, 1.0f);
}

TEST(VehicleBehaviour, HandbrakeTurnDriftsCanBeHeldAndRecovers) {
    CarOnGround flat;
    flat.run(1.0f, {});
    ASSERT_TRUE(flat.accelerateTo(20.0f));
    float peak = 0.0f;
    // Steering and handbrake stay set for the whole loop, which lets the rear slip be read after
    // each step.
    flat.car->setInputs({.steering = 0.57f, .handbrake = 1.0f});
    for (float t = 0.0f; t < 0.8f; t += kStep) {
        flat.world.step(kStep);
        peak = std::max(peak, flat.rearSlipDegrees());
    }
    EXPECT_GT(peak, 15.0f);
    // Counter-steer and throttle keep the tail out.
    float heldSeconds = 0.0f;
    // Starts above any sum four wheels can give, so the first drifting step replaces it. If no
    // step drifts it stays at 10, and the check on heldSeconds fails instead.
    float skidWhileHeld = 10.0f;
    flat.car->setInputs({.steering = -0.3f, .throttle = 0.7f});
    for (float t = 0.0f; t < 1.5f; t += kStep) {
        flat.world.step(kStep);
        // Time and skid are counted just while the rear slips by more than 15 degrees, so moments
        // of grip do not lower the minimum.
        if (flat.rearSlipDegrees() > 15.0f) {
            heldSeconds += kStep;
            skidWhileHeld = std::min(skidWhileHeld, skidSum(*flat.car));
        }
    }
    EXPECT_GT(heldSeconds, 0.5f);
    EXPECT_GT(skidWhileHeld, 0.7f) << "a held drift is loud enough to count as drifting";
    flat.run(3.0f, {});
    // With no input for 3 s the car has to straighten, stay upright and still be rolling, so a
    // spin to a standstill does not count as recovery.
    EXPECT_LT(flat.rearSlipDegrees(), 5.0f);
    EXPECT_GT(flat.up().y, 0.99f);
    EXPECT_GT(flat.car->forwardSpeedMps(), 5.0f);
}

TEST(VehicleBehaviour, FullSteerAtSpeedDoesNotTipTheCar) {
    CarOnGround flat;
    flat.run(1.0f, {});
    ASSERT_TRUE(flat.accelerateTo(25.0f));
    float lowestUp = 1.0f;
    int leastContacts = 4;
    flat.car->setInputs({.steering = 1.0f, .throttle = 0.5f});
    for (float t = 0.0f; t < 5.0f; t += kStep) {
        flat.world.step(kStep);
        lowestUp = std::min(lowestUp, flat.up().y);
        leastContacts = std::min(leastContacts, flat.car->wheelsInContact());
    }
    // An upward part of 0.95 is a tilt of about 18 degrees from vertical, slope of the body
    // included.
    EXPECT_GT(lowestUp, 0.95f);
    // One wheel may lift in the turn, but not two at once.
    EXPECT_GE(leastContacts, 3);
}

TEST(VehicleBehaviour, ThrottleAfterALongStopStillDrives) {
    CarOnGround flat;
    flat.run(1.0f, {});
    ASSERT_TRUE(flat.accelerateTo(5.0f));
    // The long stop gives the physics time to put the body to sleep. A sleeping body is not
    // simulated until something wakes it, so the throttle has to do that.
    flat.run(30.0f, {.brake = 1.0f});
    EXPECT_LT(std::fabs(flat.car->forwardSpeedMps()), 0.01f);
    EXPECT_TRUE(flat.world.isSleeping(flat.car->body())) << "the case this guards: a parked, sleeping body";
    flat.run(2.0f, {.throttle = 1.0f});
    EXPECT_GT(flat.car->forwardSpeedMps(), 3.0f);
}

TEST(VehicleBehaviour, AHeldCarStillGetsPushedByTrafficThatHitsIt) {
    CarOnGround flat;
    flat.run(3.0f, {.brake = 1.0f});
    // Both states are required first, as a car that was still awake or unheld would not test the
    // case.
    ASSERT_TRUE(flat.car->holding());
    ASSERT_TRUE(flat.world.isSleeping(flat.car->body()));
    BodyDef traffic;
    // A kinematic body goes where it is told and is not slowed by what it hits, so the push does
    // not depend on its mass.
    traffic.type = BodyType::Kinematic;
    traffic.shape = ShapeDef::box({0.9f, 0.7f, 2.0f});
    // The owner number is how this body is recognised in the contact events below.
    traffic.owner = 77;
    const glm::vec3 start{0.0f, 0.8f, -8.0f};
    traffic.pose.position = start;
    const BodyId hitter = flat.world.createBody(traffic).value();
    const glm::vec3 parked = flat.position();
    int contacts = 0;
    for (int i = 1; i <= 100; ++i) {
        // Moving 0.1 m a step for 100 steps takes the body from z = -8 to z = 2, through the place
        // where the car stands.
        flat.world.setPose(hitter, Pose{start + glm::vec3(0.0f, 0.0f, 0.1f * static_cast<float>(i))});
        flat.world.step(kStep);
        // Events are taken after each step. The comparison gives a bool, so each matching event
        // adds 1 to the count.
        for (const PhysicsEvent& e : flat.world.takeEvents())
            contacts += e.type == PhysicsEventType::ContactBegin && e.owner == kCarOwner && e.otherOwner == 77;
    }
    EXPECT_EQ(contacts, 1) << "one long shove is one contact";
    EXPECT_GT(flat.position().z - parked.z, 1.0f) << "the hit ends the hold";
}

TEST(VehicleBehaviour, ResetStandsTheCarUprightOnItsHeadingAndStopsIt) {
    CarOnGround flat;
    flat.run(1.0f, {});
    const float yaw = 0.7f;
    // The right-hand rotation applies first: the car is rolled by 1.4 rad, about 80 degrees, and
    // then turned to its heading. The reset has to drop the roll and keep the yaw.
    const glm::quat rolled = glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(1.4f, glm::vec3(0, 0, 1));
    flat.world.setPose(flat.car->body(), Pose{{3.0f, 1.0f, 4.0f}, rolled});
    // Both velocities start out non-zero, so the zero checks after the reset mean something.
    flat.world.setLinearVelocity(flat.car->body(), {5.0f, 1.0f, 0.0f});
    flat.world.setAngularVelocity(flat.car->body(), {0.0f, 0.0f, 2.0f});
    flat.car->reset();
    const Pose after = flat.car->pose();
    EXPECT_NEAR(after.position.x, 3.0f, 1e-4f);
    // The car is lifted from 1.0 to 2.6, while x and z stay as they were.
    EXPECT_NEAR(after.position.y, 2.6f, 1e-4f);
    EXPECT_NEAR(after.position.z, 4.0f, 1e-4f);
    const glm::quat expected = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    // The sign is dropped because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(after.rotation, expected)), 1.0f, 1e-4f);
    EXPECT_EQ(flat.world.linearVelocity(flat.car->body()), glm::vec3(0.0f));
    EXPECT_EQ(flat.world.angularVelocity(flat.car->body()), glm::vec3(0.0f));
    // From that height the car drops, so it gets 3 s to land and settle on four wheels.
    flat.run(3.0f, {});
    EXPECT_EQ(flat.car->wheelsInContact(), 4);
    EXPECT_GT(flat.up().y, 0.99f);
}

TEST(VehicleBehaviour, TriggersOnTheRoadNeitherLiftTheCarNorMissIt) {
    CarOnGround flat;
    TriggerDef gate;
    gate.shape = ShapeDef::box({4.0f, 1.0f, 1.0f});
    // The gate lies across the car's straight path along +Z, well beyond the start, so the car
    // meets it at speed.
    gate.pose.position = {0.0f, 0.5f, 40.0f};
    gate.owner = 50;
    flat.world.createTrigger(gate);
    flat.run(1.0f, {});
    int enters = 0;
    int leastContacts = 4;
    flat.car->setInputs({.throttle = 0.6f});
    for (float t = 0.0f; t < 8.0f; t += kStep) {
        flat.world.step(kStep);
        leastContacts = std::min(leastContacts, flat.car->wheelsInContact());
        // A trigger that was missed would count 0, and one that fired again while the car was
        // inside would count more than 1.
        for (const PhysicsEvent& e : flat.world.takeEvents())
            enters += e.type == PhysicsEventType::TriggerEnter && e.owner == 50 && e.otherOwner == kCarOwner;
    }
    // Passing 60 m shows that the car went right through the gate at 40 m.
    EXPECT_GT(flat.position().z, 60.0f);
    EXPECT_EQ(enters, 1);
    // A wheel that lost the road at any step would lower this count, so a car thrown up by the
    // trigger would fail here.
    EXPECT_EQ(leastContacts, 4);
}

TEST(VehicleOutputs, WheelsFollowSuspensionSteerAndSpin) {
    CarOnGround flat;
    flat.run(1.0f, {});
    for (int i = 0; i < Vehicle::kWheelCount; ++i) {
        const WheelState& w = flat.car->wheel(i);
        EXPECT_TRUE(w.inContact);
        // Wheel poses are in world space and the ground is at height 0, so a wheel at rest has its
        // centre one radius up.
        EXPECT_NEAR(w.pose.position.y, flat.car->tuning().wheelRadiusMeters, 0.02f) << "wheel " << i;
    }
    EXPECT_LT(flat.car->wheel(0).pose.position.x, 0.0f) << "front left sits at -X";
    EXPECT_GT(flat.car->wheel(0).pose.position.z, flat.car->wheel(2).pose.position.z) << "front is +Z";
    ASSERT_TRUE(flat.accelerateTo(10.0f));
    const WheelState& rear = flat.car->wheel(2);
    // A wheel that rolls without slipping spins at speed divided by radius.
    EXPECT_NEAR(rear.spinRadPerSecond, 10.0f / flat.car->tuning().wheelRadiusMeters, 1.0f);
    EXPECT_LT(std::fabs(rear.slipRatio), 0.05f);
    flat.run(0.5f, {.steering = 1.0f});
    // The wheel's x axis is its axle. Spin turns the wheel about that axis and leaves it in place,
    // so the angle to the body's axle shows the steering alone.
    const glm::vec3 rolling = flat.car->wheel(0).pose.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 bodyAxle = flat.car->pose().rotation * glm::vec3(1, 0, 0);
    // Rounding can push the dot product slightly past 1, where acos gives NaN, so it is clamped
    // first.
    const float steerSeen = std::acos(std::clamp(glm::dot(rolling, bodyAxle), -1.0f, 1.0f)) * 180.0f / kPi;
    EXPECT_NEAR(steerSeen, flat.car->steerAngleDegrees(), 0.5f);
    EXPECT_GT(flat.car->steerAngleDegrees(), 10.0f);
    EXPECT_LT(flat.car->steerAngleDegrees(), flat.car->maxSteerDegrees());
}

TEST(VehicleTuning, DamagedTuningGivesAStockCarThatStillDrives) {
    // Each field is damaged in its own way: NaN, a negative force, infinity, a zero radius, one
    // bad part of a vector and a redline far too low.
    CarTuning damaged;
    damaged.massKg = std::nanf("");
    damaged.maxDriveForce = -5.0f;
    damaged.tyreGrip = INFINITY;
    damaged.wheelRadiusMeters = 0.0f;
    damaged.bodyHalfExtents = {1.0f, std::nanf(""), 1.0f};
    damaged.gearbox.redlineRpm = 10.0f;
    CarOnGround flat(0.0f, 0.0f, damaged);
    const CarTuning stock;
    // Replaced values have to equal the stock ones exactly, so no tolerance is used.
    EXPECT_EQ(flat.car->tuning().massKg, stock.massKg);
    EXPECT_EQ(flat.car->tuning().maxDriveForce, stock.maxDriveForce);
    EXPECT_EQ(flat.car->tuning().tyreGrip, stock.tyreGrip);
    EXPECT_EQ(flat.car->tuning().wheelRadiusMeters, stock.wheelRadiusMeters);
    EXPECT_EQ(flat.car->tuning().bodyHalfExtents, stock.bodyHalfExtents);
    EXPECT_EQ(flat.car->tuning().gearbox.redlineRpm, stock.gearbox.redlineRpm);
    flat.run(1.0f, {});
    EXPECT_TRUE(flat.accelerateTo(10.0f, 5.0f));

    // Starts from the repaired tuning and damages it again, to show that setTuning on a car in use
    // checks values just as construction does.
    CarTuning worse = flat.car->tuning();
    worse.handlingBias = std::nanf("");
    worse.dragCoefficient = -1.0f;
    flat.car->setTuning(worse);
    flat.run(2.0f, {.steering = 1.0f, .throttle = 1.0f});
    // A NaN that got into the simulation would spread to speed and position, and isfinite would
    // then give false.
    EXPECT_TRUE(std::isfinite(flat.car->forwardSpeedMps()));
    EXPECT_TRUE(std::isfinite(flat.position().x));
    EXPECT_EQ(flat.car->tuning().handlingBias, stock.handlingBias);
}

TEST(VehicleTuning, HandlingBiasTurnsTighterWithLessRoll) {
    // Same corner taken at the limit from the same speed: more handling bias holds a tighter
    // line (more heading change) while the body leans less.
    float turned[2] = {0.0f, 0.0f};
    float lean[2] = {0.0f, 0.0f};
    // Index 0 is the lower bias and index 1 the higher. All else is the same in both runs.
    const float biases[2] = {1.0f, 1.5f};
    for (int k = 0; k < 2; ++k) {
        CarTuning tuning;
        tuning.handlingBias = biases[k];
        CarOnGround flat(0.0f, 0.0f, tuning);
        flat.run(1.0f, {});
        ASSERT_TRUE(flat.accelerateTo(22.0f));
        flat.car->setInputs({.steering = 1.0f, .throttle = 0.4f});
        for (float t = 0.0f; t < 1.0f; t += kStep) {
            flat.world.step(kStep);
            const glm::vec3 side = flat.car->pose().rotation * glm::vec3(1, 0, 0);
            // The height part of the body's sideways axis is the sine of its lean, and it is 0
            // when level. The largest value in the turn is kept.
            lean[k] = std::max(lean[k], std::fabs(side.y));
        }
        // With x first, atan2 measures the heading from +Z toward +X, so a right turn gives a
        // positive angle in radians.
        turned[k] = std::atan2(flat.heading().x, flat.heading().z);
    }
    // The higher bias has to turn at least 10 percent further, which keeps a tiny difference from
    // passing.
    EXPECT_GT(turned[1], turned[0] * 1.1f);
    EXPECT_LT(lean[1], lean[0]);
}

TEST(VehicleInputsClamp, DamagedOrOutOfRangeInputsAreHeldToTheirRanges) {
    CarOnGround flat;
    flat.car->setInputs({.steering = 1.5f, .throttle = std::nanf(""), .brake = -2.0f, .handbrake = 7.0f});
    // The inputs are read back without a step: 1.5 is held to 1, NaN becomes 0, -2 is raised to 0
    // and 7 is held to 1.
    EXPECT_EQ(flat.car->inputs().steering, 1.0f);
    EXPECT_EQ(flat.car->inputs().throttle, 0.0f);
    EXPECT_EQ(flat.car->inputs().brake, 0.0f);
    EXPECT_EQ(flat.car->inputs().handbrake, 1.0f);
}

}  // namespace
}  // namespace engine::testing
