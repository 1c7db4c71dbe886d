#pragma once

#include <cmath>
#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/Vehicle.h"

namespace engine::testing {

inline constexpr float kStep = 0.02f;
inline constexpr std::uint64_t kGroundOwner = 1;
inline constexpr std::uint64_t kCarOwner = 2;

// A world with one ground plane (flat, or tilted about X to a grade) and the stock car on it.
struct CarOnGround {
    explicit CarOnGround(float grade = 0.0f, float carYawRadians = 0.0f, CarTuning tuning = {}) {
        const float slope = std::atan(grade);
        // A mesh, not a box: rays against a box kilometres wide miss through lost precision.
        const glm::quat tilt = glm::angleAxis(slope, glm::vec3(1, 0, 0));
        constexpr float kHalf = 4000.0f;
        BodyDef ground;
        ground.shape = ShapeDef::mesh({tilt * glm::vec3(-kHalf, 0, -kHalf), tilt * glm::vec3(kHalf, 0, -kHalf),
                                       tilt * glm::vec3(kHalf, 0, kHalf), tilt * glm::vec3(-kHalf, 0, kHalf)},
                                      {0, 2, 1, 0, 3, 2});
        ground.owner = kGroundOwner;
        world.createBody(ground);
        VehicleDef def;
        def.tuning = tuning;
        def.owner = kCarOwner;
        def.pose.rotation = tilt * glm::angleAxis(carYawRadians, glm::vec3(0, 1, 0));
        def.pose.position = tilt * glm::vec3(0.0f, 0.75f, 0.0f);
        car = std::make_unique<Vehicle>(world, def);
    }

    void run(float seconds, const VehicleInputs& inputs) {
        car->setInputs(inputs);
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) world.step(kStep);
    }
    // Full throttle until the car reaches the speed; false if it never does within the time.
    bool accelerateTo(float speedMps, float limitSeconds = 30.0f) {
        car->setInputs({.throttle = 1.0f});
        for (float t = 0.0f; t < limitSeconds; t += kStep) {
            if (car->forwardSpeedMps() >= speedMps) return true;
            world.step(kStep);
        }
        return false;
    }
    glm::vec3 position() const { return car->pose().position; }
    glm::vec3 up() const { return car->pose().rotation * glm::vec3(0, 1, 0); }
    glm::vec3 heading() const { return car->pose().rotation * glm::vec3(0, 0, 1); }
    float rearSlipDegrees() const {
        return std::max(car->wheel(2).slipAngleDegrees, car->wheel(3).slipAngleDegrees);
    }

    PhysicsWorld world;  // declared first: the car must go before its world
    std::unique_ptr<Vehicle> car;
};

}  // namespace engine::testing
