#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "game/assets/CarModel.h"
#include "game/driving/VehicleVisualEffects.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

TEST(SteeringWheelDegrees, HalfTheModelsTurnEachWayAndStraightWithoutSteering) {
    struct Case {
        float degreesOfRotation, steer, maxSteer, z;
    };
    const Case cases[] = {
        {420.0f, 35.0f, 35.0f, -210.0f},   // full lock right
        {420.0f, -35.0f, 35.0f, 210.0f},   // full lock left
        {420.0f, 8.75f, 35.0f, -52.5f},
        {900.0f, 30.0f, 30.0f, -450.0f},
        {420.0f, 20.0f, 0.0f, 0.0f},       // a car that cannot steer keeps the wheel straight
        {420.0f, 20.0f, -5.0f, 0.0f},
        {420.0f, 20.0f, NAN, 0.0f},
        {420.0f, NAN, 35.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(VehicleVisualEffects::SteeringWheelDegrees(c.degreesOfRotation, c.steer, c.maxSteer), c.z)
            << c.steer << " of " << c.maxSteer;
}

// The model in the cabin turns with the front wheels and keeps its lean towards the driver.
TEST_F(DrivingTest, TheCabinsSteeringWheelTurnsWithTheFrontWheels) {
    startDriving(2);  // the arrows hold full lock without a finger on a wheel
    CarModel& model = *car().object().getComponent<CarModel>();
    engine::Object& wheel = *model.steeringWheel();
    ASSERT_EQ(VehicleVisualEffects::instance->steeringWheel.get(), &wheel);
    const float tilt = model.layout().steeringWheelTiltDegrees;
    const auto showing = [&](float z) {
        return std::fabs(glm::dot(wheel.transform().localRotation, engine::Transform::fromEulerDegrees({tilt, 0.0f, z})));
    };
    frame();
    EXPECT_GT(showing(0.0f), 0.99999f);

    ArrowControl::right = true;
    runSeconds(1.5);
    ASSERT_GT(car().steerAngle(), 0.0f);
    const float z = -210.0f * car().steerAngle() / car().maxSteerAngle();
    EXPECT_GT(showing(z), 0.99999f);
    EXPECT_LT(z, -100.0f);
}

}  // namespace
}  // namespace game::testing
