/*
 * Drives a car through its controller inside a real runtime and physics world, checking what the
 * physics does as well as what the controller reports. The fixture builds a ground slab and one
 * car, and the tests then set inputs or tuning, run frames of fixed length and read the result
 * back. Inputs stay in force across frames until they are changed, so each phase of a drive is an
 * input followed by a stretch of time.
 */
#include "engine/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

class VehicleControllerTest : public ::testing::Test {
protected:
    // The physics system goes in before the car, because the tests expect a vehicle right after
    // setup, with no frame run.
    void SetUp() override {
        log.setQuiet(true);
        runtime = std::make_unique<Runtime>(RuntimeConfig{}, log);
        physics = &runtime->addSystem(std::make_unique<PhysicsSystem>());
        registerVehicleTypes(runtime->types());
        Object& ground = runtime->createObject("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.addComponent<Collider>().size = {400.0f, 1.0f, 400.0f};
        Object& car = runtime->createObject("Car");
        car.transform().localPosition = {0.0f, 0.8f, 0.0f};
        controller = &car.addComponent<VehicleController>();
    }
    // Adding 0.5 rounds to the nearest whole frame, since a float quotient can fall just short:
    // 3.0 s gives 150 frames of 0.02 s.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) runtime->frame(0.02f);
    }

    // Declared before the runtime that is built with it, so it is destroyed after it.
    Log log;
    std::unique_ptr<Runtime> runtime;
    PhysicsSystem* physics = nullptr;
    VehicleController* controller = nullptr;
};

TEST_F(VehicleControllerTest, ThrottleMovesTheObjectForwardAndTheSpeedReadsBack) {
    ASSERT_NE(controller->vehicle(), nullptr);
    seconds(1.0f);
    controller->setThrottleInput(1.0f);
    seconds(3.0f);
    EXPECT_GT(controller->forwardSpeed(), 8.0f);
    EXPECT_GT(controller->transform().position().z, 10.0f);
    EXPECT_GT(controller->engineRpm(), 1000.0f);
    controller->setThrottleInput(0.0f);
    controller->setBrakeInput(1.0f);
    seconds(3.0f);
    EXPECT_LT(std::fabs(controller->forwardSpeed()), 0.01f);
}

TEST_F(VehicleControllerTest, TuningChangesApplyAndResetIsAnOperation) {
    controller->tuning.maxSteerDegrees = 20.0f;
    controller->setSteerInput(5.0f);
    EXPECT_EQ(controller->steerInput(), 1.0f);
    seconds(1.0f);
    EXPECT_NEAR(controller->steerAngle(), 20.0f, 0.01f);
    const TypeInfo* info = runtime->types().find("VehicleController");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->field("maxDriveForce"), nullptr);
    // A roll of 1.2 radians leaves the up vector's y near 0.36. The physics body is given the same
    // pose, so transform and body agree before the reset.
    controller->transform().setRotation(glm::angleAxis(1.2f, glm::vec3(0, 0, 1)));
    physics->world().setPose(controller->vehicle()->body(),
                             Pose{controller->transform().position(), controller->transform().rotation()});
    EXPECT_TRUE(runtime->callOperation(*controller, "Reset"));
    EXPECT_GT((controller->transform().rotation() * glm::vec3(0, 1, 0)).y, 0.999f);
    EXPECT_GT(controller->transform().position().y, 1.6f);
}

TEST_F(VehicleControllerTest, DisablingRemovesTheCarAndEnablingMakesItAgain) {
    seconds(0.5f);
    const std::size_t withCar = physics->world().bodyCount();
    controller->setEnabled(false);
    EXPECT_EQ(controller->vehicle(), nullptr);
    // One body fewer means the car's own is gone while the ground's stays.
    EXPECT_EQ(physics->world().bodyCount(), withCar - 1);
    EXPECT_EQ(controller->forwardSpeed(), 0.0f);
    controller->setEnabled(true);
    ASSERT_NE(controller->vehicle(), nullptr);
    seconds(0.5f);
    EXPECT_EQ(controller->vehicle()->wheelsInContact(), 4);
}

}  // namespace
}  // namespace engine
