/*
 * Builds worlds into a running scene and checks what a level relies on: few draw calls, solid
 * buildings, ground under the roads, and named starts and traffic lights. The BuiltWorld tests
 * load a real world file, build it through the fixture and then inspect the object tree or cast
 * rays into the physics world. They run once for each listed world. The plain tests at the end
 * cover building without a renderer, building the same asset twice and building with no asset at
 * all.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/WorldBuilder.h"
#include "game/world/RoadQuery.h"
#include "game/world/WorldGeometry.h"

namespace {

using namespace worldtest;

// Triggers are left out because nothing collides with them, so the count stands for solid shapes.
int countColliders(engine::Object& object) {
    int n = 0;
    for (engine::Collider* c : object.getComponentsInChildren<engine::Collider>(true)) n += c->isTrigger ? 0 : 1;
    return n;
}

// SetUp builds the world afresh for each test, and a failed assertion there keeps the test body
// from running on null pointers. The root and builder pointers are borrowed from the runtime
// inside the fixture, which is declared first and so destroyed last.
class BuiltWorld : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        world = fixture.load("worlds/" + GetParam() + "/world.json");
        ASSERT_TRUE(world);
        root = &fixture.build(world);
        builder = root->getComponent<game::WorldBuilder>();
        ASSERT_TRUE(builder && builder->built());
    }
    // Casts straight down from fromHeight above the point to 5 m below it, and returns an empty
    // optional when nothing is hit. The start height decides what can be in the way, so callers
    // choose it for what they want to find.
    std::optional<engine::RayHit> down(glm::vec3 at, float fromHeight = 200.0f) {
        return fixture.physics->world().raycast(at + glm::vec3(0, fromHeight, 0), at - glm::vec3(0, 5, 0));
    }
    WorldRuntime fixture;
    std::shared_ptr<game::WorldAsset> world;
    engine::Object* root = nullptr;
    game::WorldBuilder* builder = nullptr;
};

TEST_P(BuiltWorld, DrawsInAHandfulOfCalls) {
    EXPECT_TRUE(fixture.warnings.empty()) << fixture.warnings.front();
    // Scenery, its fine detail, glowing lamp heads and one call per lit colour of the traffic
    // lights; and one per group of neighbouring parked cars.
    engine::Object* parked = root->child("Scenery") ? root->child("Scenery")->child("ParkedCars") : nullptr;
    // Each child of ParkedCars is one group of neighbouring cars and costs one draw call. The
    // object must exist exactly when the world has a parked car.
    const int parkedGroups = parked ? static_cast<int>(parked->children().size()) : 0;
    EXPECT_EQ(parked != nullptr, std::any_of(world->props.begin(), world->props.end(), [](const game::Prop& p) {
                  return p.kind == game::PropKind::ParkedCar;
              }));
    // Six is scenery, fine detail and lamp heads plus the three lamp colours: 1 + 1 + 1 + 3.
    EXPECT_LE(builder->drawBatches(), 6 + parkedGroups);
    EXPECT_LT(builder->drawBatches(), 300);
    EXPECT_GE(builder->drawBatches(), 1);
}

TEST_P(BuiltWorld, BuildingsAndPropsAreSolidObstacles) {
    engine::Object* obstacles = root->child("Obstacles");
    ASSERT_TRUE(obstacles);
    EXPECT_EQ(obstacles->tag, "Engel");
    for (engine::Collider* c : obstacles->getComponentsInChildren<engine::Collider>(true)) EXPECT_EQ(c->object().tag, "Engel");
    // Props add colliders of their own, so the number of buildings is only a lower bound.
    EXPECT_GE(countColliders(*obstacles), static_cast<int>(world->buildings.size()));
    // A ray from above lands on the roof of every building, not on the ground inside it.
    for (const game::Building& b : world->buildings) {
        // The ray starts at 600 m because a building may be up to 500 m high; from the default 200
        // m it could start inside a tower.
        auto hit = down({b.footprint.centreM.x, 0, b.footprint.centreM.y}, 600.0f);
        ASSERT_TRUE(hit) << "nothing at a building of " << GetParam();
        EXPECT_GT(hit->point.y, b.heightM - 0.5f) << GetParam() << " building at " << b.footprint.centreM.x << ", "
                                                 << b.footprint.centreM.y;
        EXPECT_EQ(fixture.physics->objectOf(hit->owner)->tag, "Engel");
    }
}

TEST_P(BuiltWorld, EveryRoadHasGroundUnderIt) {
    for (const game::RoadArea& area : world->roadAreas) {
        const glm::vec3 centre{area.rect.centreM.x, 0, area.rect.centreM.y};
        // Starting just 1 m up keeps whatever hangs higher over the road from being hit in place
        // of the ground.
        auto hit = down(centre, 1.0f);
        ASSERT_TRUE(hit) << GetParam() << " road at " << centre.x << ", " << centre.z;
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
        EXPECT_GT(hit->normal.y, 0.99f);
    }
}

// A car-sized box let go half a metre above each start falls onto the road and stays there.
TEST_P(BuiltWorld, ACarDroppedAtAStartStandsOnTheRoad) {
    std::vector<engine::Object*> cars;
    for (const game::SpawnPoint& s : world->spawns) {
        engine::Object& car = fixture.runtime->createObject("Car " + s.name);
        // The box is 1.4 m high, so a centre at 1.2 m leaves its underside 1.2 - 0.7 = 0.5 m above
        // the road.
        car.transform().localPosition = s.positionM + glm::vec3(0, 1.2f, 0);
        car.transform().setLocalEulerDegrees({0, s.headingDegrees, 0});
        auto& body = car.addComponent<engine::Rigidbody>();
        body.mass = 1200.0f;
        auto& shape = car.addComponent<engine::Collider>();
        shape.size = {1.8f, 1.4f, 4.2f};
        cars.push_back(&car);
    }
    // 150 frames of 0.02 s give the boxes 3 seconds to fall and settle.
    for (int i = 0; i < 150; ++i) fixture.runtime->frame(0.02f);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const glm::vec3 p = cars[i]->transform().position();
        // At rest the centre is half the box's height above the road, 0.7 m. A lower value means
        // it sank in or fell through.
        EXPECT_NEAR(p.y, 0.7f, 0.05f) << world->spawns[i].name;
        // Landing may shift it a little, never off the road.
        EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(world->spawns[i].positionM.x, world->spawns[i].positionM.z)), 0.3f)
            << world->spawns[i].name;
        EXPECT_TRUE(game::isOnRoad(*world, p)) << world->spawns[i].name;
    }
}

TEST_P(BuiltWorld, NamesItsStartsAndLightsForTheLevels) {
    engine::Object* spawns = root->child("Spawns");
    ASSERT_TRUE(spawns);
    for (const game::SpawnPoint& s : world->spawns) {
        engine::Object* place = spawns->child(s.name);
        ASSERT_TRUE(place) << s.name;
        EXPECT_EQ(place->transform().position(), s.positionM);
        // Heading 0 faces +Z and 90 faces +X, hence sine for x and cosine for z.
        const float h = glm::radians(s.headingDegrees);
        EXPECT_LT(glm::distance(place->transform().forward(), glm::vec3(std::sin(h), 0, std::cos(h))), 1e-4f) << s.name;
    }
    engine::Object* lights = root->child("TrafficLights");
    ASSERT_TRUE(lights);
    EXPECT_EQ(lights->children().size(), world->lights.size());
    for (const auto& post : lights->children()) {
        int lit = 0;
        for (const char* colour : {"Red", "Amber", "Green"}) {
            engine::Object* lamp = post.get()->child(colour);
            ASSERT_TRUE(lamp) << post.get()->name << "/" << colour;
            ASSERT_TRUE(lamp->getComponent<engine::MeshRenderer>());
            // All three lamps exist on each post, and a colour is shown by making its lamp object
            // active.
            lit += lamp->activeSelf() ? 1 : 0;
        }
        // Without traffic to run them, each post shows exactly one colour.
        EXPECT_EQ(lit, 1) << post.get()->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, BuiltWorld, ::testing::ValuesIn(kWorlds));

// Collision must not depend on drawing: with no render system there are no mesh renderers, yet the
// obstacles and the ground under the ray are still there.
TEST(WorldBuilder, BuildsTheSameCollidersWithoutARenderer) {
    WorldRuntime fixture(false);
    auto world = fixture.load("worlds/suburb/world.json");
    engine::Object& root = fixture.build(world);
    EXPECT_TRUE(root.getComponentsInChildren<engine::MeshRenderer>(true).empty());
    EXPECT_GE(countColliders(*root.child("Obstacles")), static_cast<int>(world->buildings.size()));
    EXPECT_TRUE(fixture.physics->world().raycast({32, 5, -100}, {32, -5, -100}));
}

// Restarting a level rebuilds the scene: the second build of a world reuses its geometry.
TEST(WorldBuilder, ASecondLoadReusesTheGeometry) {
    WorldRuntime fixture;
    auto world = fixture.load("worlds/port/world.json");
    fixture.build(world);
    // Comparing addresses shows that the second build kept the cached geometry; an equal but newly
    // made copy would fail. The cache belongs to the asset, so both builds must be given the same
    // one.
    const game::WorldGeometry* first = world->geometryCache.get();
    ASSERT_TRUE(first);
    fixture.build(world);
    EXPECT_EQ(world->geometryCache.get(), first);
}

TEST(WorldBuilder, WithoutAWorldBuildsNothing) {
    WorldRuntime fixture;
    // A null world is allowed: the builder stays unbuilt and adds no children.
    engine::Object& root = fixture.build(nullptr);
    EXPECT_FALSE(root.getComponent<game::WorldBuilder>()->built());
    EXPECT_TRUE(root.children().empty());
}

}  // namespace
