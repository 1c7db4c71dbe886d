/*
 * Checks that the brake input switches the glow of the car's brake light material on and off. The
 * tests write the shared static pedal, run frames so that it reaches the car and the visual
 * effects, and read the emission back from the model's material.
 */
#include <gtest/gtest.h>

#include "game/assets/CarModel.h"
#include "game/driving/VehicleVisualEffects.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

struct BrakeCase {
    const char* name;
    float brake;
    float glow;
};

class BrakeLightsTest : public DrivingTest, public ::testing::WithParamInterface<BrakeCase> {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        startDriving();
    }
    engine::Material& lights() {
        CarModel* model = car().object().getComponent<CarModel>();
        EXPECT_NE(model, nullptr);
        return *model->brakeLightMaterial();
    }
};

TEST_P(BrakeLightsTest, GlowOnlyPastATenthOfBrakeAndGoDarkOnRelease) {
    ASSERT_TRUE(VehicleVisualEffects::instance);
    // The effects must hold the very material the model hands out, or the emission read below
    // would say nothing about them.
    EXPECT_EQ(VehicleVisualEffects::instance->stopMat.get(), &lights());
    EXPECT_FLOAT_EQ(lights().emission, 0.0f);

    VehicleStandardInput::brake = GetParam().brake;
    frame(2);
    ASSERT_FLOAT_EQ(car().brakeInput(), GetParam().brake);
    EXPECT_FLOAT_EQ(lights().emission, GetParam().glow);

    VehicleStandardInput::brake = 0.0f;
    frame(2);
    EXPECT_FLOAT_EQ(lights().emission, 0.0f);
}

// The glow is a switch and not a scale: 0.11 of brake gives the same 0.8 as full brake, while
// exactly 0.1 stays dark.
INSTANTIATE_TEST_SUITE_P(Inputs, BrakeLightsTest,
                         ::testing::Values(BrakeCase{"None", 0.0f, 0.0f}, BrakeCase{"ExactlyATenth", 0.1f, 0.0f},
                                           BrakeCase{"JustPastATenth", 0.11f, 0.8f}, BrakeCase{"Full", 1.0f, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The material is written on changes of braking only, so something else may dim it meanwhile.
TEST_F(BrakeLightsTest, HeldBrakesDoNotRewriteTheMaterial) {
    VehicleStandardInput::brake = 1.0f;
    frame();
    ASSERT_FLOAT_EQ(lights().emission, 0.8f);
    // Neither the lit nor the dark value, so a rewrite during the held frames would show.
    lights().emission = 0.3f;
    frame(3);
    EXPECT_FLOAT_EQ(lights().emission, 0.3f);
    // Release is a change again, so the 0.3 gives way to 0.
    VehicleStandardInput::brake = 0.0f;
    frame();
    EXPECT_FLOAT_EQ(lights().emission, 0.0f);
}

}  // namespace
}  // namespace game::testing
