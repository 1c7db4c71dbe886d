/*
 * Gives traffic tests a small world built in code, with a known seed, a fixed time step and flat
 * ground. SetUp hooks up the log and builds the runtime; a test then adds roads, cars and lights
 * through the make functions and advances time with seconds. What those functions return lives in
 * the runtime, so calling makeRuntime again leaves earlier references dangling.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/traffic/LaneNetwork.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficLight.h"
#include "engine/traffic/TrafficNetwork.h"
#include "engine/traffic/TrafficTypes.h"

namespace engine::testing {

inline constexpr float kStep = 0.02f;

// A straight lane along +z from z0 to z1 at ground level.
inline Lane straightLane(float z0, float z1, float speedMps, std::vector<int> next = {}, float x = 0.0f) {
    // The values in next are indices into the list of lanes given to makeNetwork.
    Lane lane;
    lane.points = {{x, 0.0f, z0}, {x, 0.0f, z1}};
    lane.speedLimitMps = speedMps;
    lane.next = std::move(next);
    return lane;
}

// A runtime with physics and a flat ground, and a traffic network built in code.
class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setQuiet(true);
        log.setCapture([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) warnings.emplace_back(line);
        });
        makeRuntime(7);
    }

    void makeRuntime(std::uint32_t seed) {
        runtime.reset();
        RuntimeConfig config;
        config.seed = seed;
        runtime = std::make_unique<Runtime>(config, log);
        physics = &runtime->addSystem(std::make_unique<PhysicsSystem>());
        registerPhysicsTypes(runtime->types());
        registerTrafficTypes(runtime->types());
        Object& ground = runtime->createObject("Ground");
        // The box is 1 m high with its centre at -0.5, so its top lies at y = 0, level with the
        // lanes.
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.addComponent<Collider>().size = {4000.0f, 1.0f, 4000.0f};
    }

    TrafficNetwork& makeNetwork(std::vector<Lane> lanes, std::vector<StopLine> stops = {}) {
        auto data = std::make_shared<LaneNetwork>();
        data->lanes = std::move(lanes);
        data->stopLines = std::move(stops);
        TrafficNetwork& network = runtime->createObject("Roads").addComponent<TrafficNetwork>();
        network.setLanes(data);
        return network;
    }

    TrafficCar& makeCar(int lane, float distance, const std::string& name = "Traffic") {
        TrafficCar& car = runtime->createObject(name).addComponent<TrafficCar>();
        car.lane = lane;
        car.distanceMeters = distance;
        return car;
    }

    // A light with its three colour objects as children.
    TrafficLight& makeLight(const std::string& id, LightCycle cycle, const std::string& name = "Light") {
        Object& post = runtime->createObject(name);
        // The light is given no object references here, so these names are what let it find its
        // colour objects.
        for (const char* colour : {"Green", "Amber", "Red"}) runtime->createObject(colour, &post);
        TrafficLight& light = post.addComponent<TrafficLight>();
        light.id = id;
        light.greenSeconds = cycle.greenSeconds;
        light.amberSeconds = cycle.amberSeconds;
        light.redSeconds = cycle.redSeconds;
        light.offsetSeconds = cycle.offsetSeconds;
        return light;
    }

    void seconds(float s) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient such as 99.99 still gives
        // 100 frames.
        for (int i = 0, n = static_cast<int>(s / kStep + 0.5f); i < n; ++i) runtime->frame(kStep);
    }
    // Front bumper of the car to the point `z` on a lane along +z.
    static float frontToZ(const TrafficCar& car, float z) {
        // Negative once the bumper is past z. A 4 m car centred at z = 10 is 20 - 12 = 8 m from z
        // = 20.
        return z - (car.transform().position().z + 0.5f * car.lengthMeters);
    }

    // The log and the warnings are declared before the runtime so that both outlive it: members
    // are destroyed in reverse order.
    Log log;
    std::vector<std::string> warnings;
    std::unique_ptr<Runtime> runtime;
    PhysicsSystem* physics = nullptr;
};

}  // namespace engine::testing
