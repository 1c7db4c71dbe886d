#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerVolume.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

// Notes every physics hook as "object.hook:other".
class PhysicsRecorder : public Component {
public:
    std::vector<std::string>* out = nullptr;

protected:
    void onTriggerEnter(Object& other) override { out->push_back(name() + ".enter:" + other.name); }
    void onTriggerExit(Object& other) override { out->push_back(name() + ".exit:" + other.name); }
    void onContactBegin(Object& other) override { out->push_back(name() + ".contact:" + other.name); }
};

class PhysicsComponents : public ::testing::Test {
protected:
    void SetUp() override {
        log.setQuiet(true);
        runtime = std::make_unique<Runtime>(RuntimeConfig{}, log);
        physics = &runtime->addSystem(std::make_unique<PhysicsSystem>());
    }
    Object& make(const std::string& name, glm::vec3 position) {
        Object& o = runtime->createObject(name);
        o.transform().localPosition = position;
        o.addComponent<PhysicsRecorder>().out = &events;
        return o;
    }
    Object& ground() {
        Object& g = make("Ground", {0.0f, -0.5f, 0.0f});
        g.addComponent<Collider>().size = {100.0f, 1.0f, 100.0f};
        return g;
    }
    Object& crate(const std::string& name, glm::vec3 position, int group = 0) {
        Object& c = make(name, position);
        Rigidbody& body = c.addComponent<Rigidbody>();
        body.mass = 50.0f;
        body.collisionGroup = group;
        c.addComponent<Collider>();
        return c;
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) runtime->frame(0.02f);
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(events.begin(), events.end(), line)); }

    Log log;
    std::unique_ptr<Runtime> runtime;
    PhysicsSystem* physics = nullptr;
    std::vector<std::string> events;
};

TEST_F(PhysicsComponents, DynamicBodyFallsMovesItsObjectAndBothSidesHearTheContact) {
    ground();
    Object& box = crate("Box", {0.0f, 3.0f, 0.0f});
    seconds(2.0f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(count("Box.contact:Ground"), 1);
    EXPECT_EQ(count("Ground.contact:Box"), 1);
    EXPECT_LT(glm::length(box.getComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(PhysicsComponents, ChildCollidersJoinTheParentBodyAndEnterATriggerOnce) {
    ground();
    Object& car = make("Car", {0.0f, 0.5f, 0.0f});
    Rigidbody& body = car.addComponent<Rigidbody>();
    body.mass = 800.0f;
    body.collisionGroup = static_cast<int>(CollisionGroup::Car);
    car.addComponent<Collider>().size = {1.8f, 1.0f, 4.0f};
    Object& roof = runtime->createObject("Roof", &car);
    roof.transform().localPosition = {0.0f, 0.8f, 0.0f};
    roof.addComponent<Collider>().size = {1.4f, 0.6f, 2.0f};
    Object& gate = make("Gate", {0.0f, 1.0f, 0.0f});
    gate.addComponent<TriggerVolume>().size = {6.0f, 4.0f, 1.0f};
    seconds(0.5f);
    EXPECT_EQ(count("Gate.enter:Car"), 1);
    EXPECT_EQ(count("Car.enter:Gate"), 1);
    EXPECT_NEAR(roof.transform().position().y, car.transform().position().y + 0.8f, 1e-3f) << "one body";

    gate.transform().localPosition = {0.0f, 1.0f, 40.0f};
    seconds(0.1f);
    EXPECT_EQ(count("Gate.exit:Car"), 1);
    EXPECT_EQ(count("Car.exit:Gate"), 1);
    gate.transform().localPosition = {0.0f, 1.0f, 0.0f};
    seconds(0.1f);
    EXPECT_EQ(count("Gate.enter:Car"), 2);
    gate.setActive(false);
    seconds(0.1f);
    EXPECT_EQ(count("Car.exit:Gate"), 2) << "deactivating the trigger is an exit";
}

// Road sensors sit under a parent that never moves, so their placement is only looked at
// again when something above them changed: a move of the parent alone must still carry them.
TEST_F(PhysicsComponents, TriggersAndStaticBodiesFollowAMoveOfAParentAlone) {
    ground();
    Object& car = crate("Car", {0.0f, 0.5f, 0.0f}, static_cast<int>(CollisionGroup::Car));
    car.getComponent<Collider>()->size = {1.8f, 1.0f, 4.0f};
    Object& road = runtime->createObject("Road");
    Object& sensors = runtime->createObject("Sensors", &road);
    Object& gate = make("Gate", {0.0f, 1.0f, 0.0f});
    gate.setParent(&sensors);
    gate.addComponent<TriggerVolume>().size = {6.0f, 4.0f, 1.0f};
    Object& shelf = make("Shelf", {0.0f, 3.0f, 40.0f});
    shelf.setParent(&sensors);
    shelf.addComponent<Collider>().size = {4.0f, 0.2f, 4.0f};
    seconds(0.5f);
    ASSERT_EQ(count("Gate.enter:Car"), 1);

    road.transform().localPosition = {0.0f, 0.0f, -40.0f};
    seconds(0.1f);
    EXPECT_EQ(count("Gate.exit:Car"), 1) << "the sensor stayed where its parent left it";
    // The shelf came along too: it now stands over the car, which a crate dropped on it shows.
    Object& box = crate("Box", {0.0f, 4.0f, 0.0f});
    seconds(1.0f);
    EXPECT_GT(box.transform().position().y, 3.0f) << "the shelf stayed where its parent left it";
}

TEST_F(PhysicsComponents, TriggerIgnoresBodiesOutsideItsMaskAndEventsSkipDestroyedObjects) {
    ground();
    crate("Crate", {0.0f, 0.5f, 0.0f});  // default group, not a car
    Object& car = crate("Car", {3.0f, 0.5f, 0.0f}, static_cast<int>(CollisionGroup::Car));
    Object& gate = make("Gate", {0.0f, 1.0f, 0.0f});
    gate.addComponent<TriggerVolume>().size = {10.0f, 4.0f, 2.0f};
    seconds(0.2f);
    EXPECT_EQ(count("Gate.enter:Crate"), 0);
    EXPECT_EQ(count("Gate.enter:Car"), 1);
    runtime->destroy(car);
    seconds(0.2f);
    EXPECT_EQ(count("Gate.exit:Car"), 0) << "the car is gone; nobody hears of it";
}

TEST_F(PhysicsComponents, KinematicBodyFollowsItsTransformAndPushesADynamicOne) {
    ground();
    Object& pusher = make("Pusher", {-3.0f, 0.5f, 0.0f});
    pusher.addComponent<Rigidbody>().isKinematic = true;
    pusher.addComponent<Collider>();
    Object& box = crate("Box", {0.0f, 0.5f, 0.0f});
    seconds(0.2f);
    for (int i = 0; i < 100; ++i) {
        pusher.transform().localPosition.x += 0.05f;
        runtime->frame(0.02f);
    }
    EXPECT_NEAR(physics->world().pose(physics->bodyOf(pusher)).position.x, 2.0f, 1e-3f);
    EXPECT_GT(box.transform().position().x, 2.5f);
    EXPECT_EQ(count("Box.contact:Pusher"), 1);
}

TEST_F(PhysicsComponents, RemovingTheRigidbodyLeavesAStaticBodyBehind) {
    ground();
    Object& box = crate("Box", {0.0f, 0.5f, 0.0f});
    seconds(0.2f);
    const BodyId dynamicBody = physics->bodyOf(box);
    ASSERT_TRUE(dynamicBody);
    box.getComponent<Rigidbody>()->setEnabled(false);
    seconds(0.1f);
    const BodyId now = physics->bodyOf(box);
    EXPECT_FALSE(physics->world().isValid(dynamicBody));
    ASSERT_TRUE(now);
    box.transform().localPosition.y = 5.0f;
    seconds(0.5f);
    EXPECT_NEAR(physics->world().pose(now).position.y, 5.0f, 1e-4f) << "static: it stays where it is put";
}

TEST_F(PhysicsComponents, SceneDataMakesBodiesAndTriggersFromTheRegisteredTypes) {
    registerPhysicsTypes(runtime->types());
    const testsupport::TestFolder folder;
    const std::filesystem::path file = folder / "scene.json";
    std::ofstream(file) << R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [40, 1, 40]}]},
        {"name": "Ball", "position": [0, 4, 0], "components": [
            {"type": "Rigidbody", "mass": 2, "collisionGroup": 64},
            {"type": "Collider", "shape": "sphere", "radius": 0.5}]},
        {"name": "Zone", "position": [0, 1, 0], "components": [{"type": "TriggerVolume", "size": [4, 2, 4]}]}]})";
    const auto loaded = runtime->loadSceneFile(file, 0);
    ASSERT_TRUE(loaded) << loaded.error();
    Object* ball = runtime->findObject("Ball");
    Object* zone = runtime->findObject("Zone");
    ASSERT_TRUE(ball && zone);
    ball->addComponent<PhysicsRecorder>().out = &events;
    seconds(2.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(count("Ball.enter:Zone"), 1);
    EXPECT_EQ(count("Ball.contact:Ground"), 1);
}

TEST_F(PhysicsComponents, DestroyingOneColliderReshapesTheBodyKeepingTheRest) {
    ground();
    Object& box = crate("Box", {0.0f, 2.0f, 0.0f});
    Object& leg = runtime->createObject("Leg", &box);
    leg.transform().localPosition = {0.0f, -1.0f, 0.0f};
    leg.addComponent<Collider>().size = {0.2f, 1.0f, 0.2f};
    seconds(2.0f);
    EXPECT_NEAR(box.transform().position().y, 1.5f, 0.05f) << "standing on its leg, whose foot is 1.5 m down";
    runtime->destroy(*leg.getComponent<Collider>());
    seconds(2.0f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.1f) << "the leg is gone, the box is not";
}

}  // namespace
}  // namespace engine
