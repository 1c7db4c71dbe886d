/*
 * Checks that the driving car's sockets are fitted with the rim stored in PersistentData, or with
 * the stock rim when there is no record or its rim is not held. The record has to exist before the
 * car is instantiated, because the wheels are fitted while the car is being made.
 * PersistentData::instance outlives a single runtime, so the fixture clears it after each
 * teardown.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "game/assets/CarModel.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarTemplate.h"
#include "game/assets/VehicleTyre.h"
#include "game/assets/WheelModel.h"
#include "game/shared/PersistentData.h"
#include "tests/game/assets/AssetsFixture.h"

namespace game::testing {
namespace {

class VehicleTyreTest : public AssetsTest {
protected:
    void SetUp() override {
        // The base SetUp comes first: it provides the runtime used on the next lines.
        AssetsTest::SetUp();
        runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::registerPhysicsTypes(runtime->types());
    }
    void TearDown() override {
        AssetsTest::TearDown();
        // Without this a later test could find a record left by an earlier one, and the test
        // without a record would no longer be one.
        PersistentData::instance.reset();
    }
    void carry(int rim) {
        carried = &runtime->createObject("Record").addComponent<PersistentData>();
        carried->currentCarWheelIndex = rim;
    }
    PersistentData* carried = nullptr;
};

// The driving car's wheels are fitted when it is made, from the rim the garage carried over:
// one wheel on each socket, at the car's size, facing outwards on its side and following the
// vehicle's wheel there. A rim the wheel models do not hold fits the stock rim.
TEST_F(VehicleTyreTest, EachWheelOfTheDrivingCarWearsTheCarriedRim) {
    // Rims 0 to 7 are held, so 7 and 8 test the upper edge. Carrying 0 and falling back to 0 fit
    // the same rim; only the warning tells them apart.
    const struct {
        int carried, fitted;
        bool warns;
    } cases[] = {{5, 5, false}, {0, 0, false}, {7, 7, false}, {8, 0, true}, {-3, 0, true}, {200, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carried);
        // Ends the round the test framework or the previous case began and starts a new one, so
        // each case has a fresh runtime and record. The framework's own TearDown then closes the
        // last round.
        TearDown();
        SetUp();
        carry(c.carried);
        engine::Object* car = instantiate(carTemplatePath(9));
        ASSERT_TRUE(car);
        auto* model = car->getComponent<CarModel>();
        const CarShape& shape = model->model->safeShape();
        for (int socket = 0; socket < 4; ++socket) {
            auto wheels = model->wheelSocket(socket)->getComponentsInChildren<WheelModel>();
            ASSERT_EQ(wheels.size(), 1u) << "socket " << socket;
            const WheelModel& wheel = *wheels[0];
            EXPECT_EQ(wheel.rimIndex, c.fitted);
            EXPECT_EQ(wheel.wheelIndex, socket);
            EXPECT_FLOAT_EQ(wheel.radiusM, shape.wheelRadiusM);
            EXPECT_FLOAT_EQ(wheel.widthM, shape.wheelWidthM);
            EXPECT_EQ(wheel.wheelRotation, socket % 2 == 0 ? WheelModel::WheelRotation::Left : WheelModel::WheelRotation::Right);
            EXPECT_TRUE(renderer.isAlive(wheel.mesh()));
            // The two wheelIndex fields differ in meaning: on WheelModel it is the socket, on
            // VehicleTyre the rim that was fitted, so carrying 5 gives 5 here on all four sockets.
            EXPECT_EQ(model->wheelSocket(socket)->getComponent<VehicleTyre>()->wheelIndex, c.fitted);
        }
        EXPECT_EQ(warned("is not among the wheel models"), c.warns);
        runtime->destroy(*car);
    }
}

TEST_F(VehicleTyreTest, WithoutACarriedRecordTheStockRimIsFitted) {
    engine::Object* car = instantiate(carTemplatePath(0));
    ASSERT_TRUE(car);
    WheelModel* wheel = car->getComponent<CarModel>()->wheelSocket(2)->getComponentInChildren<WheelModel>();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->rimIndex, 0);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Made facing any way, the car's wheels sit square on it.
TEST_F(VehicleTyreTest, TheFittedWheelsTurnWithTheCar) {
    carry(2);
    auto source = runtime->assets().loadTemplate(carTemplatePath(4));
    ASSERT_TRUE(source);
    const glm::quat heading = glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0));
    engine::Object* car = runtime->instantiate(**source, glm::vec3(30.0f, 1.0f, -4.0f), heading);
    ASSERT_TRUE(car);
    auto* model = car->getComponent<CarModel>();
    for (int socket = 0; socket < 4; ++socket) {
        WheelModel* wheel = model->wheelSocket(socket)->getComponent<VehicleTyre>()->fitted();
        ASSERT_TRUE(wheel);
        const engine::Object& fitted = wheel->object();
        EXPECT_LT(glm::length(fitted.transform().position() - model->wheelSocket(socket)->transform().position()), 1e-4f);
        // The same heading is asked of left and right wheels, so facing outwards must not come
        // from turning the wheel's object. The limit allows about 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(fitted.transform().rotation(), heading)), 0.9999f) << "socket " << socket;
    }
}

}  // namespace
}  // namespace game::testing
