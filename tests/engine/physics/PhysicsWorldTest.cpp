/*
 * Drives a PhysicsWorld directly, without a runtime or scene, and checks ids, refused definitions,
 * stepping, velocities, triggers, rays and pre-step hooks. Small helpers build a ground, a car of
 * two boxes and a gate, each tagged with an owner number; the world reports contacts and triggers
 * as events that carry those numbers. Events queue up in the world until takeEvents drains them,
 * so a test steps, takes the events and counts those of one type and owner pair.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kStep = 0.02f;
// Owner numbers start at 1 because owner() answers 0 for an id that is no longer valid.
constexpr std::uint64_t kGround = 1;
constexpr std::uint64_t kCar = 2;
constexpr std::uint64_t kGate = 3;

// Box sizes are half extents: 0.5 high, centred at y = -0.5, puts the top face at exactly y = 0,
// the height the other poses here are reckoned from. The type is left at its default, a body that
// does not move.
BodyId addGround(PhysicsWorld& world) {
    BodyDef def;
    def.shape = ShapeDef::box({50.0f, 0.5f, 50.0f});
    def.pose.position = {0.0f, -0.5f, 0.0f};
    def.owner = kGround;
    return world.createBody(def).value();
}

// A car-like body of two boxes, in the car group, resting on the ground at z.
BodyId addTwoPartCar(PhysicsWorld& world, float z) {
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.massKg = 1000.0f;
    // The lower box spans y 0 to 0.6 and the upper one 0.6 to 1.2, measured from the body's
    // origin. With the origin at y = 0.01 the car starts a centimetre above the ground and settles
    // onto it.
    def.shape = ShapeDef::compound()
                    .addChild(ShapeDef::box({0.9f, 0.3f, 2.0f}), Pose{{0.0f, 0.3f, 0.0f}})
                    .addChild(ShapeDef::box({0.7f, 0.3f, 1.0f}), Pose{{0.0f, 0.9f, 0.0f}});
    def.pose.position = {0.0f, 0.01f, z};
    def.group = CollisionGroup::Car;
    def.owner = kCar;
    return world.createBody(def).value();
}

// The gate spans x -3 to 3, y -1 to 3 and half a metre either side of z. Its detect mask stays at
// the default, which finds the car group but not a body in the default group.
TriggerId addGate(PhysicsWorld& world, float z) {
    TriggerDef def;
    def.shape = ShapeDef::box({3.0f, 2.0f, 0.5f});
    def.pose.position = {0.0f, 1.0f, z};
    def.owner = kGate;
    return world.createTrigger(def).value();
}

int countEvents(const std::vector<PhysicsEvent>& events, PhysicsEventType type, std::uint64_t owner,
                std::uint64_t other) {
    int n = 0;
    // The comparison adds 0 or 1. The pair is matched in one order only, so callers must name the
    // owner the world reports first: the ground before the car, the gate before what enters it.
    for (const PhysicsEvent& e : events) n += e.type == type && e.owner == owner && e.otherOwner == other;
    return n;
}

// Takes the events after each step, so they come back in step order. Events already pending before
// the call are returned too, with those of the first step.
std::vector<PhysicsEvent> run(PhysicsWorld& world, int steps) {
    std::vector<PhysicsEvent> all;
    for (int i = 0; i < steps; ++i) {
        world.step(kStep);
        for (const PhysicsEvent& e : world.takeEvents()) all.push_back(e);
    }
    return all;
}

TEST(PhysicsWorldIds, StaleIdIsRejectedAfterDestroyAndSlotReuse) {
    PhysicsWorld world;
    const BodyId first = addGround(world);
    ASSERT_TRUE(first);
    EXPECT_TRUE(world.destroyBody(first));
    EXPECT_FALSE(world.isValid(first));
    EXPECT_FALSE(world.destroyBody(first));
    const BodyId second = addGround(world);
    // The freed slot is handed out again, so the index alone cannot tell the two bodies apart; the
    // changed generation is what makes the old id invalid.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second.generation, first.generation);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_EQ(world.owner(first), 0u);
    EXPECT_EQ(world.owner(second), kGround);
    EXPECT_FALSE(world.isValid(BodyId{}));
    // An index past the end of the slots has to be turned down before it is used for a look-up.
    EXPECT_FALSE(world.isValid(BodyId{99, 1}));
    EXPECT_EQ(world.bodyCount(), 1u);

    const TriggerId gate = addGate(world, 0.0f);
    EXPECT_TRUE(world.destroyTrigger(gate));
    EXPECT_FALSE(world.isValid(gate));
    world.setPose(gate, Pose{});  // ignored, not a crash
}

// One definition the world must refuse; the name tells which case failed.
struct RefusedBody {
    const char* name;
    BodyDef def;
};

TEST(PhysicsWorldDefs, DamagedDefinitionsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<RefusedBody> cases;
    auto dynamicOf = [](ShapeDef shape) {
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.shape = std::move(shape);
        return def;
    };
    auto staticOf = [](ShapeDef shape) {
        BodyDef def;
        def.shape = std::move(shape);
        return def;
    };
    cases.push_back({"zero box", staticOf(ShapeDef::box({0.0f, 1.0f, 1.0f}))});
    cases.push_back({"nan radius", staticOf(ShapeDef::sphere(nan))});
    cases.push_back({"negative capsule", staticOf(ShapeDef::capsule(-1.0f, 1.0f))});
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    cases.push_back({"index out of range", staticOf(ShapeDef::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}))});
    cases.push_back({"indices not triangles", staticOf(ShapeDef::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}))});
    cases.push_back({"nan vertex", staticOf(ShapeDef::mesh({{0, nan, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}))});
    // The same triangle with good indices and vertices: it is refused because the body is dynamic.
    cases.push_back({"dynamic mesh", dynamicOf(ShapeDef::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}))});
    cases.push_back({"empty compound", staticOf(ShapeDef::compound())});
    cases.push_back({"nested compound",
                     staticOf(ShapeDef::compound().addChild(
                         ShapeDef::compound().addChild(ShapeDef::sphere(1.0f), Pose{}), Pose{}))});
    BodyDef massless = dynamicOf(ShapeDef::sphere(1.0f));
    massless.massKg = 0.0f;
    cases.push_back({"massless dynamic", massless});
    BodyDef lost = staticOf(ShapeDef::sphere(1.0f));
    lost.pose.position.x = std::numeric_limits<float>::infinity();
    cases.push_back({"infinite pose", lost});

    PhysicsWorld world;
    for (const RefusedBody& c : cases) {
        Result<BodyId> refused = world.createBody(c.def);
        EXPECT_FALSE(refused) << c.name;
        EXPECT_FALSE(refused.error().empty()) << c.name;
    }
    // A refused definition leaves no half-made body behind, and the world can still be stepped.
    EXPECT_EQ(world.bodyCount(), 0u);
    world.step(kStep);
}

TEST(PhysicsWorldStep, SphereFallsOntoMeshGroundAndRestsWithOneContactBegin) {
    PhysicsWorld world;
    BodyDef ground;
    // The order 0, 2, 1 turns the triangle's normal up, towards the falling ball: (20, 0, 20) x
    // (20, 0, 0) = (0, 400, 0).
    ground.shape = ShapeDef::mesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    ground.owner = kGround;
    ASSERT_TRUE(world.createBody(ground));
    BodyDef ball;
    ball.type = BodyType::Dynamic;
    ball.shape = ShapeDef::sphere(0.5f);
    ball.pose.position = {0.0f, 3.0f, 0.0f};
    ball.owner = kCar;
    const BodyId id = world.createBody(ball).value();
    ASSERT_TRUE(id);
    // 150 steps are 3 s. The ball's centre falls 2.5 m, from 3.0 to its radius of 0.5, in about
    // 0.71 s or 36 steps; the rest is time to settle.
    const auto events = run(world, 150);
    EXPECT_NEAR(world.pose(id).position.y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(world.linearVelocity(id)), 0.05f);
    EXPECT_EQ(countEvents(events, PhysicsEventType::ContactBegin, kGround, kCar), 1);
    EXPECT_EQ(countEvents(events, PhysicsEventType::ContactEnd, kGround, kCar), 0);
    EXPECT_EQ(world.stepCount(), 150u);
}

TEST(PhysicsWorldStep, ContactEndsAfterTheGraceStepsAndALaterTouchBeginsAgain) {
    PhysicsWorld world;
    addGround(world);
    BodyDef box;
    box.type = BodyType::Dynamic;
    box.shape = ShapeDef::box({0.5f, 0.5f, 0.5f});
    box.pose.position = {0.0f, 0.5f, 0.0f};
    box.owner = kCar;
    const BodyId id = world.createBody(box).value();
    EXPECT_EQ(countEvents(run(world, 5), PhysicsEventType::ContactBegin, kGround, kCar), 1);
    // Lifts the box off the ground without destroying it, so the end of the contact has to come
    // from steps that find no touch: two of them stay silent and the third reports it.
    world.setPose(id, Pose{{0.0f, 30.0f, 0.0f}});
    auto events = run(world, 2);
    EXPECT_EQ(countEvents(events, PhysicsEventType::ContactEnd, kGround, kCar), 0) << "still within the grace";
    events = run(world, 1);
    EXPECT_EQ(countEvents(events, PhysicsEventType::ContactEnd, kGround, kCar), 1);
    // From y = 30 the box has 29.5 m to fall, about 2.45 s or 123 steps, so 150 steps include the
    // landing. A small bounce within the grace steps must not count as an end.
    events = run(world, 150);
    EXPECT_EQ(countEvents(events, PhysicsEventType::ContactBegin, kGround, kCar), 1) << "landing again";
    EXPECT_EQ(countEvents(events, PhysicsEventType::ContactEnd, kGround, kCar), 0);
}

TEST(PhysicsWorldStep, StepOfZeroOrNanDoesNothing) {
    PhysicsWorld world;
    BodyDef ball;
    ball.type = BodyType::Dynamic;
    ball.shape = ShapeDef::sphere(0.5f);
    ball.pose.position = {0.0f, 3.0f, 0.0f};
    const BodyId id = world.createBody(ball).value();
    world.step(0.0f);
    world.step(-1.0f);
    // Comparisons with NaN are false, so a test for zero or less would not catch it by itself.
    world.step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(world.stepCount(), 0u);
    EXPECT_FLOAT_EQ(world.pose(id).position.y, 3.0f);
    world.step(kStep);
    // One step of 0.02 s from rest: v = g t.
    EXPECT_NEAR(world.linearVelocity(id).y, -9.81f * kStep, 1e-4f);
}

TEST(PhysicsWorldVelocity, SetAndGetRoundTripOnDynamicOnly) {
    PhysicsWorld world;
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.shape = ShapeDef::capsule(0.3f, 1.0f);
    const BodyId moving = world.createBody(def).value();
    world.setLinearVelocity(moving, {1.0f, 2.0f, 3.0f});
    world.setAngularVelocity(moving, {0.0f, 1.5f, 0.0f});
    // No step runs between setting and reading, so the values can be compared exactly.
    EXPECT_EQ(world.linearVelocity(moving), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(world.angularVelocity(moving), glm::vec3(0.0f, 1.5f, 0.0f));
    const BodyId fixed = addGround(world);
    world.setLinearVelocity(fixed, {5.0f, 0.0f, 0.0f});
    // A static body ignores the velocity it was given and reads as standing still.
    EXPECT_EQ(world.linearVelocity(fixed), glm::vec3(0.0f));
}

TEST(PhysicsWorldTriggers, TwoPartCarEntersOnceAndExitsWhenTriggerMovesAway) {
    PhysicsWorld world;
    addGround(world);
    const BodyId car = addTwoPartCar(world, 0.0f);
    ASSERT_TRUE(car);
    const TriggerId gate = addGate(world, 0.0f);
    ASSERT_TRUE(gate);
    auto events = run(world, 10);
    // Both boxes of the car overlap the gate: they reach 2 m and 1 m either side of z = 0, the
    // gate half a metre. The two overlaps must be merged into one enter per body.
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerEnter, kGate, kCar), 1);
    EXPECT_EQ(events.size(), 2u) << "the enter and the car touching the ground";
    events = run(world, 10);
    EXPECT_TRUE(events.empty());

    // The trigger moves and the car stays. Unlike a contact, a trigger has no grace: the exit
    // comes with the very next step.
    world.setPose(gate, Pose{{0.0f, 1.0f, 30.0f}});
    events = run(world, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (PhysicsEvent{PhysicsEventType::TriggerExit, kGate, kCar}));
    world.setPose(gate, Pose{{0.0f, 1.0f, 0.0f}});
    events = run(world, 1);
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerEnter, kGate, kCar), 1);
}

TEST(PhysicsWorldTriggers, DisableAndDestroyGiveTheExitAtOnce) {
    PhysicsWorld world;
    addGround(world);
    addTwoPartCar(world, 0.0f);
    const TriggerId gate = addGate(world, 0.0f);
    run(world, 5);
    world.setEnabled(gate, false);
    EXPECT_FALSE(world.isEnabled(gate));
    // No step has run since the trigger was disabled, so the exit was queued by setEnabled itself.
    // pendingEvents only looks; the event stays queued and is counted again in the run below.
    ASSERT_EQ(world.pendingEvents().size(), 1u);
    EXPECT_EQ(world.pendingEvents()[0], (PhysicsEvent{PhysicsEventType::TriggerExit, kGate, kCar}));
    auto events = run(world, 5);
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerExit, kGate, kCar), 1);
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerEnter, kGate, kCar), 0);

    world.setEnabled(gate, true);
    events = run(world, 1);
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerEnter, kGate, kCar), 1);
    world.destroyTrigger(gate);
    // Taken without a step: run has drained the queue before, so what is left is the exit that
    // destroyTrigger queued.
    events = world.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PhysicsEventType::TriggerExit);
}

TEST(PhysicsWorldTriggers, CarDrivingThroughGetsEnterThenExit) {
    PhysicsWorld world;
    addGround(world);
    const BodyId car = addTwoPartCar(world, -10.0f);
    addGate(world, 0.0f);
    // Lets the car settle on the ground before it is driven.
    run(world, 10);
    std::vector<PhysicsEvent> events;
    for (int i = 0; i < 150; ++i) {
        // The speed is set again before each step because friction would slow the car. The
        // vertical part is kept, so gravity and the ground still act. 150 steps of 0.02 s at 10
        // m/s make 30 m, from z = -10 to about 20.
        world.setLinearVelocity(car, {0.0f, world.linearVelocity(car).y, 10.0f});
        world.step(kStep);
        for (const PhysicsEvent& e : world.takeEvents()) events.push_back(e);
    }
    EXPECT_GT(world.pose(car).position.z, 10.0f);
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerEnter, kGate, kCar), 1);
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerExit, kGate, kCar), 1);
}

TEST(PhysicsWorldTriggers, TriggerSeesOnlyItsMaskAndRaysPassThrough) {
    PhysicsWorld world;
    addGround(world);
    BodyDef crate;  // in the default group: not a car
    crate.type = BodyType::Dynamic;
    crate.shape = ShapeDef::box({0.5f, 0.5f, 0.5f});
    crate.pose.position = {0.0f, 0.5f, 0.0f};
    crate.owner = 9;
    world.createBody(crate);
    addGate(world, 0.0f);
    const auto events = run(world, 10);
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerEnter, kGate, 9), 0);

    const auto hit = world.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -10.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->owner, 9u) << "the ray passes the trigger and hits the crate";
    EXPECT_NEAR(hit->point.y, 1.0f, 0.02f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // With every group asked for, the gate is met first: its top is at y = 3, the crate's at y =
    // 1. A trigger is not a body, so the hit carries its owner but an empty body id.
    const auto seen = world.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -10.0f, 0.0f}, CollisionGroup::All);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->owner, kGate);
    EXPECT_FALSE(seen->body);
    EXPECT_FALSE(world.raycast({0.0f, 10.0f, 0.0f}, {0.0f, 5.0f, 0.0f}));
}

TEST(PhysicsWorldTriggers, KinematicBodyMovedByPoseEntersATriggerThatDetectsIt) {
    PhysicsWorld world;
    BodyDef traffic;
    traffic.type = BodyType::Kinematic;
    traffic.shape = ShapeDef::box({1.0f, 0.7f, 2.0f});
    traffic.pose.position = {0.0f, 1.0f, -20.0f};
    traffic.owner = 7;
    const BodyId id = world.createBody(traffic).value();
    TriggerDef sensor;
    sensor.shape = ShapeDef::box({3.0f, 2.0f, 0.5f});
    sensor.pose.position = {0.0f, 1.0f, 0.0f};
    sensor.owner = kGate;
    sensor.detectMask = CollisionGroup::Kinematic;
    world.createTrigger(sensor);
    std::vector<PhysicsEvent> events;
    for (int i = 0; i < 100; ++i) {
        // Reckoned from the start each time, so rounding does not add up: 100 moves of 0.4 m lead
        // from z = -20 to 20. Traffic and sensor overlap while z is within 2.5 m of zero, far more
        // than one move, so the body cannot jump across.
        world.setPose(id, Pose{{0.0f, 1.0f, -20.0f + 0.4f * static_cast<float>(i + 1)}});
        world.step(kStep);
        for (const PhysicsEvent& e : world.takeEvents()) events.push_back(e);
    }
    EXPECT_NEAR(world.pose(id).position.z, 20.0f, 1e-4f);
    // The world derives a kinematic body's velocity from its change of pose: 0.4 m in 0.02 s is 20
    // m/s.
    EXPECT_NEAR(world.linearVelocity(id).z, 0.4f / kStep, 0.1f);
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerEnter, kGate, 7), 1);
    EXPECT_EQ(countEvents(events, PhysicsEventType::TriggerExit, kGate, 7), 1);
}

TEST(PhysicsWorldHooks, HooksRunBeforeEveryStepAndCanBeRemovedFromInside) {
    PhysicsWorld world;
    int calls = 0;
    int id = 0;
    // The hook captures id by reference, because its value is known only once addPreStepHook has
    // returned. That is in time, as hooks first run at the next step.
    id = world.addPreStepHook([&](float seconds) {
        EXPECT_FLOAT_EQ(seconds, kStep);
        // The hook removes itself while the world is running its hooks, so the world must cope
        // with the list changing under it. Of the five steps only the first two are counted.
        if (++calls == 2) world.removePreStepHook(id);
    });
    run(world, 5);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
