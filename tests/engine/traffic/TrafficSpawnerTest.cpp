/*
 * Runs a TrafficSpawner beside a player who is moved by hand, and checks how many cars it keeps,
 * where they appear and what remains when they go. build() lays out the scene and stores pointers
 * that the tests use to move the player or switch the spawner off. It runs no frame itself, so a
 * test can still change the spawner's settings before the first car is made. Several tests count
 * cars in the network as well as in the spawner, so a car forgotten by one but kept by the other
 * would show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "TrafficFixture.h"
#include "engine/traffic/TrafficSpawner.h"

namespace engine::testing {
namespace {

class TrafficSpawnerTest : public TrafficTest {
protected:
    // A 3 km road each way, the player standing beside it.
    void build() {
        network = &makeNetwork({straightLane(0.0f, 3000.0f, 12.0f), straightLane(0.0f, 3000.0f, 12.0f, {}, 3.5f)});
        player = &runtime->createObject("PlayerCar");
        player->tag = "Player";
        player->transform().localPosition = {8.0f, 0.8f, 500.0f};
        spawner = &runtime->createObject("Spawner").addComponent<TrafficSpawner>();
        spawner->count = 6;
        // Cars may appear from 60 to 150 m away and go beyond 180 m. The 30 m between the outer
        // limits keeps a car made at the edge from being dropped as soon as it drives outwards.
        spawner->radiusMeters = 150.0f;
        spawner->minSpawnDistanceMeters = 60.0f;
        spawner->despawnDistanceMeters = 180.0f;
    }
    // Gives 0 when there are no cars, which passes an upper bound, so callers check the number of
    // cars first.
    float farthestFromPlayer() const {
        float farthest = 0.0f;
        for (const auto& car : network->cars())
            farthest = std::max(farthest, glm::distance(car->transform().position(), player->transform().position()));
        return farthest;
    }

    // Null until build() or the test sets them. They belong to the current runtime, so a test that
    // makes a new one has to call build() again.
    TrafficNetwork* network = nullptr;
    Object* player = nullptr;
    TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficSpawnerTest, KeepsTheCountAroundThePlayerAsThePlayerMoves) {
    build();
    seconds(0.1f);
    EXPECT_EQ(spawner->liveCount(), 6);
    EXPECT_EQ(network->cars().size(), 6u);
    EXPECT_LE(farthestFromPlayer(), 150.0f);
    for (const auto& car : spawner->spawned()) EXPECT_EQ(car->object().tag, "TrafficCar");
    // Far down the road: the old cars go and new ones come, out of sight.
    player->transform().localPosition.z = 2000.0f;
    seconds(2.0f);
    EXPECT_EQ(spawner->liveCount(), 6);
    EXPECT_EQ(network->cars().size(), 6u);
    EXPECT_LE(farthestFromPlayer(), 180.0f);
    for (const auto& car : network->cars())
        EXPECT_GE(glm::distance(car->transform().position(), player->transform().position()), 55.0f)
            << "appeared in view";
}

TEST_F(TrafficSpawnerTest, WhileThePlayerDrivesNewCarsComeAheadOrBehindNotFromTheSide) {
    // A long road along z and a long cross road along x through the player's way.
    network = &makeNetwork({straightLane(0.0f, 3000.0f, 12.0f), Lane{.points = {{-1500, 0, 900}, {1500, 0, 900}},
                                                                      .smooth = false, .speedLimitMps = 12.0f, .next = {}}});
    player = &runtime->createObject("PlayerCar");
    player->tag = "Player";
    player->transform().localPosition = {5.0f, 0.8f, 300.0f};
    spawner = &runtime->createObject("Spawner").addComponent<TrafficSpawner>();
    spawner->count = 8;
    spawner->coneDegrees = 30.0f;
    seconds(0.1f);
    std::vector<Handle<TrafficCar>> first(spawner->spawned().begin(), spawner->spawned().end());
    // Driving north at 20 m/s past the crossing.
    int checked = 0;
    for (int i = 0; i < 2500; ++i) {
        player->transform().localPosition.z += 20.0f * kStep;
        runtime->frame(kStep);
        for (const auto& car : spawner->spawned()) {
            if (std::find(first.begin(), first.end(), car) != first.end()) continue;
            // Height is ignored. The part along z must be at least cos 30 = 0.866 of the ground
            // distance: (40, 90) passes, as 90 is over 85.3, while (60, 80) fails, as 80 is under
            // 86.6. The absolute value also admits cars behind.
            const glm::vec3 offset = car->transform().position() - player->transform().position();
            // Made in this frame's step and not moved yet: where it appeared.
            EXPECT_GE(std::fabs(offset.z), std::cos(glm::radians(30.0f)) * glm::length(glm::vec2(offset.x, offset.z)) - 1e-3f)
                << "appeared beside the player at " << offset.x << ", " << offset.z;
            ++checked;
            // Remembered so that it is checked just once, where it appeared; later the player may
            // drive past it.
            first.push_back(car);
        }
    }
    // Shows that the loop really checked something: more newcomers than one full set of 8.
    EXPECT_GT(checked, 8);
}

TEST_F(TrafficSpawnerTest, SwitchedOffItRemovesItsCarsAndSpawnsNoMore) {
    build();
    seconds(1.0f);
    ASSERT_EQ(spawner->liveCount(), 6);
    spawner->setEnabled(false);
    seconds(1.0f);
    EXPECT_EQ(spawner->liveCount(), 0);
    EXPECT_TRUE(network->cars().empty());
    seconds(5.0f);
    EXPECT_TRUE(network->cars().empty());
    // Deactivating its object (how a level switches traffic off) does the same.
    spawner->setEnabled(true);
    seconds(0.1f);
    EXPECT_EQ(spawner->liveCount(), 6);
    spawner->object().setActive(false);
    seconds(1.0f);
    EXPECT_TRUE(network->cars().empty());
}

TEST_F(TrafficSpawnerTest, CarsThatGoTakeTheirBodiesWithThem) {
    build();
    runtime->frame(kStep);
    // Counts one body for each car, so the rest belongs to the scene. Each jump below is 1500 m,
    // far past the despawn distance; if the old bodies stayed, the first count would be 12 above
    // this figure instead of 6.
    const std::size_t withoutTraffic = physics->world().bodyCount() - static_cast<std::size_t>(spawner->liveCount());
    // Far down the road and back, twice: every car is replaced each time.
    for (float z : {2000.0f, 500.0f, 2000.0f, 500.0f}) {
        player->transform().localPosition.z = z;
        seconds(1.0f);
        EXPECT_EQ(physics->world().bodyCount(), withoutTraffic + 6u) << "at " << z;
    }
    spawner->setEnabled(false);
    seconds(0.1f);
    EXPECT_EQ(physics->world().bodyCount(), withoutTraffic);
}

TEST_F(TrafficSpawnerTest, TheSameSeedPlacesTheSameTraffic) {
    const auto placement = [this](std::uint32_t seed) {
        makeRuntime(seed);
        build();
        seconds(3.0f);
        std::vector<float> at;
        // Packs a position into one number: x = 3.5 and z = 520 give 35520. The lists are compared
        // exactly and in order, so a repeated seed must repeat the driving too.
        for (const auto& car : network->cars()) at.push_back(car->transform().position().x * 1e4f + car->transform().position().z);
        return at;
    };
    const std::vector<float> first = placement(3);
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(first, placement(3));
    EXPECT_NE(first, placement(4));
}

TEST_F(TrafficSpawnerTest, CarsAreCopiesOfTheTemplatesGiven) {
    build();
    auto car = std::make_shared<Template>();
    car->root = Json::parse(R"({"name": "Van", "components": [{"type": "TrafficCar", "length": 6.0},
                                {"type": "Rigidbody", "isKinematic": true},
                                {"type": "Collider", "size": [2, 2, 6]}]})");
    // Set before the first frame, so that no car is made from anything else.
    spawner->templates = {car};
    seconds(0.5f);
    ASSERT_EQ(spawner->liveCount(), 6);
    for (const auto& made : spawner->spawned()) {
        EXPECT_EQ(made->object().name, "Van");
        EXPECT_FLOAT_EQ(made->lengthMeters, 6.0f);
        EXPECT_EQ(made->object().parent(), &spawner->object());
    }
    // The message is evaluated just on failure, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace engine::testing
