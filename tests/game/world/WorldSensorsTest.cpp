#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/LaneNetwork.h"
#include "game/world/RoadSensors.h"

namespace worldtest {
namespace {

// Stands in for one of the rules' sensors: counts the player's car entering it.
template <int Kind>
class SensorProbe : public engine::Component {
public:
    int enters = 0;

protected:
    void onTriggerEnter(engine::Object& other) override {
        if (other.tag == "Player") ++enters;
    }
};
using RoadProbe = SensorProbe<0>;
using GreenProbe = SensorProbe<1>;
using RedProbe = SensorProbe<2>;

class WorldSensors : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeRegistry& types = fixture.runtime->types();
        types.component<RoadProbe>("RoadCheck");
        types.component<GreenProbe>("LightGreen");
        types.component<RedProbe>("LightRed");
        types.asset<engine::LaneNetwork>("LaneNetwork")
            .field("lanes", &engine::LaneNetwork::lanes)
            .field("stopLines", &engine::LaneNetwork::stopLines);
        world = fixture.load("worlds/downtown/world.json");
        lanes = fixture.runtime->assets().load<engine::LaneNetwork>(world->lanes);
        ASSERT_TRUE(world && lanes);
        root = &fixture.build(world);
    }

    // A car-sized body of the player's, driven on rails along a lane.
    engine::Object& car(glm::vec3 at) {
        engine::Object& c = fixture.runtime->createObject("Car");
        c.tag = "Player";
        c.transform().localPosition = at + glm::vec3(0.0f, 0.8f, 0.0f);
        auto& body = c.addComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.collisionGroup = static_cast<int>(engine::CollisionGroup::Car);
        c.addComponent<engine::Collider>().size = {1.8f, 1.3f, 4.2f};
        return c;
    }
    void driveAlong(engine::Object& c, int lane, float from, float to) {
        for (float d = from; d <= to; d += 0.25f) {
            c.transform().localPosition = lanes->at(lane, d).position + glm::vec3(0.0f, 0.8f, 0.0f);
            fixture.runtime->frame(0.02f);
        }
    }
    template <class T>
    int enters(engine::Object& parent) {
        int n = 0;
        for (T* s : parent.getComponentsInChildren<T>(true)) n += s->enters;
        return n;
    }

    WorldRuntime fixture;
    std::shared_ptr<game::WorldAsset> world;
    std::shared_ptr<engine::LaneNetwork> lanes;
    engine::Object* root = nullptr;
};

TEST_F(WorldSensors, EveryOffRoadBoxAndStopLineGetsItsSensor) {
    engine::Object* road = root->child("RoadSensors");
    ASSERT_TRUE(road);
    EXPECT_EQ(road->getComponentsInChildren<RoadProbe>(true).size(), game::offRoadSensorBoxes(*world).size());
    engine::Object* posts = root->child("TrafficLights");
    ASSERT_TRUE(posts);
    std::size_t lines = 0;
    for (const engine::StopLine& line : lanes->stopLines) {
        engine::Object* post = posts->child(line.light);
        ASSERT_TRUE(post) << line.light;
        ++lines;
        // Under the lamp of its colour, so that the light switches it with the lamp.
        EXPECT_FALSE(post->child("Green")->getComponentsInChildren<GreenProbe>(true).empty()) << line.light;
        EXPECT_FALSE(post->child("Red")->getComponentsInChildren<RedProbe>(true).empty()) << line.light;
        EXPECT_TRUE(post->child("Amber")->getComponentsInChildren<GreenProbe>(true).empty()) << line.light;
    }
    EXPECT_EQ(posts->getComponentsInChildren<GreenProbe>(true).size(), lines);
    EXPECT_EQ(posts->getComponentsInChildren<RedProbe>(true).size(), lines);
}

// Without traffic the posts stand still, one lamp lit: driving through the stop line enters
// only the sensor of the lit colour. Switching the lamps over takes the other sensor out of the
// physics world and puts this one in.
TEST_F(WorldSensors, OnlyTheSensorOfTheColourShownCanBeEntered) {
    engine::Object* posts = root->child("TrafficLights");
    const engine::StopLine* green = nullptr;
    for (const engine::StopLine& line : lanes->stopLines)
        if (!green && posts->child(line.light)->child("Green")->activeSelf()) green = &line;
    ASSERT_TRUE(green);
    engine::Object& post = *posts->child(green->light);
    const float stop = lanes->stopDistance(static_cast<int>(green - lanes->stopLines.data()));
    engine::Object& c = car(lanes->at(green->lane, stop - 12.0f).position);
    fixture.runtime->frame(0.02f);

    driveAlong(c, green->lane, stop - 12.0f, stop - 2.2f);  // the nose reaches the line
    EXPECT_EQ(enters<GreenProbe>(post), 0) << "a car waiting at the line is not past it";
    driveAlong(c, green->lane, stop - 2.2f, stop + 6.0f);
    EXPECT_EQ(enters<GreenProbe>(post), 1);
    EXPECT_EQ(enters<RedProbe>(post), 0);

    post.child("Green")->setActive(false);
    post.child("Red")->setActive(true);
    driveAlong(c, green->lane, stop - 12.0f, stop + 6.0f);
    EXPECT_EQ(enters<GreenProbe>(post), 1) << "a switched-off lamp's sensor is out of the physics world";
    EXPECT_EQ(enters<RedProbe>(post), 1);
    EXPECT_EQ(enters<RoadProbe>(*root->child("RoadSensors")), 0) << "the lane stays clear of the off-road sensors";
}

// A car edging from its lane towards the kerb: brushing the kerb is still on the road, a car
// 0.3 m over it has left.
TEST_F(WorldSensors, DrivingOntoThePavementEntersARoadSensor) {
    const int lane = 0;  // 2 m from the kerb on its right
    const engine::LanePoint p = lanes->at(lane, 20.0f);
    const glm::vec3 right{p.direction.z, 0.0f, -p.direction.x};
    engine::Object& c = car(p.position);
    fixture.runtime->frame(0.02f);
    float firstOffRoad = -1.0f;
    for (float side = 0.0f; side <= 3.0f && firstOffRoad < 0.0f; side += 0.05f) {
        c.transform().localPosition = p.position + right * side + glm::vec3(0.0f, 0.8f, 0.0f);
        fixture.runtime->frame(0.02f);
        if (enters<RoadProbe>(*root->child("RoadSensors")) > 0) firstOffRoad = side;
    }
    const float overKerb = firstOffRoad + 0.9f - 2.0f;  // the car's right side past the kerb
    EXPECT_GT(overKerb, 0.25f);
    EXPECT_LT(overKerb, 0.4f);
}

}  // namespace
}  // namespace worldtest
