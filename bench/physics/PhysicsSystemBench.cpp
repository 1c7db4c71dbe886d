// The same driving scene built from components and run through the runtime: one 0.02 s frame
// is one physics step plus the system's work around it (poses in and out, event delivery).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/vehicle/VehicleController.h"

namespace {

using namespace engine;

// Builds the driving scene as objects with components and times whole runtime frames. The
// constructor adds the physics system first, then ground, buildings, sensors, traffic and player,
// and ends with 100 untimed warm-up frames. Each frame() writes the traffic positions into the
// transforms and then lets the runtime carry them onwards. The layout follows the bare-world
// scene, but the ground is flat, the buildings share one size and the traffic keeps its heading,
// so the two timings differ by more than the system's own work.
struct ComponentCity {
    ComponentCity() {
        log.setQuiet(true);
        runtime = std::make_unique<Runtime>(RuntimeConfig{}, log);
        runtime->addSystem(std::make_unique<PhysicsSystem>());
        constexpr int kCells = 100;
        constexpr float kCell = 10.0f;
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        for (int z = 0; z <= kCells; ++z)
            for (int x = 0; x <= kCells; ++x) vertices.push_back({x * kCell - 500.0f, 0.0f, z * kCell - 500.0f});
        const auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kCells + 1) + x); };
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x)
                indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        runtime->createObject("Ground").addComponent<Collider>().setMesh(std::move(vertices), std::move(indices));
        for (int i = 0; i < 200; ++i) {
            Object& building = runtime->createObject("Building");
            const int col = i % 20;
            const int row = i / 20;
            // The height of 10 is half the collider's 20, so the two must change together to keep
            // the base on the ground. Rows 0 to 4 run from z = -450 to -290, rows 5 to 9 from 290
            // to 450.
            building.transform().localPosition = {-450.0f + col * 47.0f, 10.0f, row < 5 ? -450.0f + row * 40.0f : 290.0f + (row - 5) * 40.0f};
            building.addComponent<Collider>().size = {12.0f, 20.0f, 12.0f};
        }
        for (int i = 0; i < 30; ++i) {
            Object& sensor = runtime->createObject("Sensor");
            const float angle = static_cast<float>(i) / 30.0f * 6.2832f;
            sensor.transform().localPosition = {60.0f * std::cos(angle), 1.0f, 60.0f * std::sin(angle)};
            sensor.addComponent<TriggerVolume>().size = {12.0f, 4.0f, 2.0f};
        }
        for (int i = 0; i < 20; ++i) {
            Object& car = runtime->createObject("TrafficCar");
            car.addComponent<Rigidbody>().isKinematic = true;
            car.addComponent<Collider>().size = {1.8f, 1.4f, 4.2f};
            // The runtime owns the objects; the list keeps handles so that frame() can reach them
            // later.
            traffic.emplace_back(car);
        }
        Object& player = runtime->createObject("Player");
        player.transform().localPosition = {60.0f, 0.8f, 0.0f};
        VehicleController& controller = player.addComponent<VehicleController>();
        controller.setSteerInput(0.25f);
        controller.setThrottleInput(0.35f);
        for (int i = 0; i < 100; ++i) frame();
    }

    void frame() {
        seconds += 0.02f;
        for (std::size_t i = 0; i < traffic.size(); ++i) {
            const float radius = i % 2 ? 120.0f : 200.0f;
            // Arc length over radius: after one second a car on the 120 m ring has turned 0.1 rad,
            // one on the 200 m ring 0.06 rad, both 12 m along.
            const float angle = seconds * 12.0f / radius + static_cast<float>(i) * 0.314f;
            traffic[i]->transform().localPosition = {radius * std::cos(angle), 0.75f, radius * std::sin(angle)};
        }
        // Runs after the transforms are written, so this frame works with the new traffic
        // positions.
        runtime->frame(0.02f);
    }

    // The runtime is constructed with this log, so the log stands first and is destroyed last.
    Log log;
    std::unique_ptr<Runtime> runtime;
    std::vector<Handle<Object>> traffic;
    float seconds = 0.0f;
};

void BM_DrivingSceneFrameThroughRuntime(benchmark::State& state) {
    ComponentCity city;
    for (auto _ : state) city.frame();
}
// There is no main here: the benchmark needs one linked in beside it.
BENCHMARK(BM_DrivingSceneFrameThroughRuntime)->Unit(benchmark::kMicrosecond);

}  // namespace
