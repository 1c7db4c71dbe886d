// One fixed physics step of a driving scene: the player's raycast car, 20 kinematic traffic
// cars, a 20,000-triangle city ground, 200 buildings and 30 road triggers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/Vehicle.h"

namespace {

using namespace engine;

// Times a busy driving scene on a bare PhysicsWorld in two ways: one step of it, and building it
// from nothing. The City constructor fills the world, gives the player's car fixed inputs and ends
// by calling step() 100 times, so the car and the traffic list must exist by then. Each step()
// moves the traffic, advances the world, drains its events and brings a straying player back. The
// step benchmark builds its City before the timed loop; the build benchmark does so inside it.
constexpr float kStep = 0.02f;
constexpr int kGridCells = 100;  // 100 x 100 cells of two triangles each
constexpr float kCellMeters = 10.0f;

struct City {
    City() {
        const float half = kGridCells * kCellMeters * 0.5f;
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        for (int z = 0; z <= kGridCells; ++z)
            for (int x = 0; x <= kGridCells; ++x) {
                // Gentle undulation, so the ground is not one plane Bullet could shortcut.
                const float height = 0.05f * std::sin(static_cast<float>(x) * 0.7f) * std::cos(static_cast<float>(z) * 0.9f);
                vertices.push_back({x * kCellMeters - half, height, z * kCellMeters - half});
            }
        const auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kGridCells + 1) + x); };
        // A row holds 101 vertices, one more than its cells, so cell (0, 0) uses 0, 101, 1 and
        // then 1, 101, 102. Both triangles are wound to face up (+y).
        for (int z = 0; z < kGridCells; ++z)
            for (int x = 0; x < kGridCells; ++x)
                indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        BodyDef ground;
        ground.shape = ShapeDef::mesh(std::move(vertices), std::move(indices));
        ground.owner = 1;
        world.createBody(ground);

        std::uint64_t owner = 100;
        for (int i = 0; i < 200; ++i) {
            BodyDef building;
            const float size = 6.0f + static_cast<float>(i % 5);
            const float height = 8.0f + static_cast<float>(i % 7) * 4.0f;
            building.shape = ShapeDef::box({size, height, size});
            const int col = i % 20;
            const int row = i / 20;
            // Two blocks of streets north and south, clear of the rings the cars drive.
            const float z = row < 5 ? -450.0f + row * 40.0f : 290.0f + (row - 5) * 40.0f;
            // i = 123 is column 3, row 6: x = -309, z = 330.
            building.pose.position = {-450.0f + col * 47.0f, height, z};
            building.owner = owner++;
            world.createBody(building);
        }
        for (int i = 0; i < 30; ++i) {
            TriggerDef sensor;
            sensor.shape = ShapeDef::box({6.0f, 2.0f, 1.0f});
            // The sensors stand 12 degrees apart on a 60 m circle, and the first covers the car's
            // starting point.
            const float angle = static_cast<float>(i) / 30.0f * 6.2832f;
            sensor.pose.position = {60.0f * std::cos(angle), 1.0f, 60.0f * std::sin(angle)};
            sensor.owner = owner++;
            world.createTrigger(sensor);
        }
        for (int i = 0; i < 20; ++i) {
            BodyDef traffic;
            traffic.type = BodyType::Kinematic;
            traffic.shape = ShapeDef::box({0.9f, 0.7f, 2.1f});
            traffic.owner = owner++;
            trafficCars.push_back(world.createBody(traffic).value());
        }
        VehicleDef def;
        def.owner = 2;
        def.pose.position = {60.0f, 0.8f, 0.0f};
        car = std::make_unique<Vehicle>(world, def);
        car->setInputs({.steering = 0.25f, .throttle = 0.35f});
        for (int i = 0; i < 100; ++i) step();
    }

    void step() {
        // Traffic drives round two rings, its pose set each step as the traffic layer will.
        trafficSeconds += kStep;
        for (std::size_t i = 0; i < trafficCars.size(); ++i) {
            const float radius = i % 2 ? 120.0f : 200.0f;
            // Dividing by the radius gives both rings the same 12 m/s. Steps of 0.314 rad spread
            // 20 cars over one full turn.
            const float angle = trafficSeconds * 12.0f / radius + static_cast<float>(i) * 0.314f;
            // Turning by -angle points the box's long z side along the direction of travel: at
            // angle 0 the car sits on +x and moves towards +z.
            const Pose pose{{radius * std::cos(angle), 0.75f, radius * std::sin(angle)},
                            glm::angleAxis(-angle, glm::vec3(0, 1, 0))};
            world.setPose(trafficCars[i], pose);
        }
        // The poses go in first so that this step already sees the traffic where it now is.
        world.step(kStep);
        events += world.takeEvents().size();
        // The ground ends 500 m from the centre, so the car is put back before it can drive off
        // the edge.
        if (glm::length(car->pose().position) > 400.0f) car->reset();
    }

    // Declared before the car, so it is destroyed after the Vehicle that was built on it.
    PhysicsWorld world;
    std::vector<BodyId> trafficCars;
    std::unique_ptr<Vehicle> car;
    float trafficSeconds = 0.0f;
    std::size_t events = 0;
};

void BM_DrivingSceneStep(benchmark::State& state) {
    City city;
    for (auto _ : state) city.step();
    state.counters["carSpeedMps"] = city.car->forwardSpeedMps();
    state.counters["wheelsDown"] = city.car->wheelsInContact();
    // A running total that includes the events of the 100 warm-up steps, not a figure per step.
    state.counters["events"] = static_cast<double>(city.events);
}
BENCHMARK(BM_DrivingSceneStep)->Unit(benchmark::kMicrosecond);

void BM_BuildCity(benchmark::State& state) {
    for (auto _ : state) {
        // The City also dies inside the loop, so its warm-up steps and its teardown are part of
        // the measured time.
        City city;
        benchmark::DoNotOptimize(city.world.bodyCount());
    }
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond);

}  // namespace


BENCHMARK_MAIN();
