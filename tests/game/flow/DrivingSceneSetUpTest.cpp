#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/vehicle/VehicleController.h"
#include "game/assets/CarModel.h"
#include "game/assets/CarModelData.h"
#include "game/driving/VehicleCameraController.h"
#include "game/flow/InstantiateManager.h"
#include "game/shared/PersistentData.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

// The real driving scene built by the set-up: the owned car from the catalogue, on the mode's
// world, driven by the controls.
class DrivingSceneSetUpTest : public DrivingTest {
protected:
    InstantiateManager& setUp() { return *InstantiateManager::instance.get(); }
    engine::Object& carObject() { return *setUp().car.get(); }
};

TEST_F(DrivingSceneSetUpTest, TheControlsDriveTheOwnedCarOffTheDriftStart) {
    startDriving();
    InstantiateManager& m = setUp();
    ASSERT_TRUE(m.car);
    ASSERT_TRUE(m.world);
    EXPECT_EQ(carObject().name, "Car");
    EXPECT_TRUE(carObject().getComponent<CarModel>());
    EXPECT_EQ(bridge().target.get(), m.currentCar.get());
    EXPECT_EQ(m.carRigidbody.get(), m.currentCar.get());
    VehicleCameraController* camera = object("Main Camera").getComponent<VehicleCameraController>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->target.get(), &carObject());
    EXPECT_FALSE(active("Controls/ResetCar"));  // only Checkpoint shows it
    EXPECT_FALSE(active("Traffic"));            // no traffic on the drift lot

    runSeconds(2.0);  // settles on its wheels
    const glm::vec3 rest = carObject().transform().position();
    EXPECT_NEAR(rest.x, -138.0f, 0.3f);
    EXPECT_NEAR(rest.z, 163.0f, 0.3f);
    EXPECT_GT(rest.y, 0.0f);
    EXPECT_LT(rest.y, 0.6f);
    EXPECT_NEAR(std::abs(car().forwardSpeed()), 0.0f, 0.1f);

    VehicleStandardInput::gas = 1.0f;
    runSeconds(3.0);
    EXPECT_GT(car().forwardSpeed(), 5.0f);
    const glm::vec3 moved = carObject().transform().position() - rest;
    EXPECT_LT(moved.z, -8.0f);  // the drift start faces south
    EXPECT_NEAR(moved.x, 0.0f, 0.5f);
}

TEST_F(DrivingSceneSetUpTest, FreeStandsTheCarOnTheTownsRoadWithTheTrafficRunning) {
    drivingMode = GameMode::GameType::Free;
    startDriving();
    InstantiateManager& m = setUp();
    ASSERT_TRUE(m.world && m.car);
    ASSERT_GE(m.freeStartIndex, 0);
    EXPECT_TRUE(active("Traffic"));
    EXPECT_FALSE(active("Controls/ResetCar"));
    runSeconds(2.0);
    const glm::vec3 rest = carObject().transform().position();
    EXPECT_NEAR(rest.x, m.carPos.x, 0.3f);
    EXPECT_NEAR(rest.z, m.carPos.z, 0.3f);
    EXPECT_GT(rest.y, 0.2f);  // on its wheels on the road at y = 0, not through it
    EXPECT_LT(rest.y, 0.6f);
}

TEST_F(DrivingSceneSetUpTest, TheOwnedCarIsTheOneOfTheCatalogueIndex) {
    startDriving();
    // The record outlives scene loads, as it does coming from the menu; a restart rebuilds.
    engine::Object& record = runtime->createObject("Record");
    record.addComponent<PersistentData>().ownedCarIndex = 7;
    const auto loaded = runtime->loadSceneNow(1);
    ASSERT_TRUE(loaded) << loaded.error();
    frame();
    ASSERT_TRUE(setUp().car);
    const CarModel* model = carObject().getComponent<CarModel>();
    ASSERT_TRUE(model && model->model);
    EXPECT_EQ(model->model->path, "cars/Car07.json");
    EXPECT_EQ(bridge().target.get(), setUp().currentCar.get());
}

TEST_F(DrivingSceneSetUpTest, CheckpointShowsTheResetButtonAndItResetsTheCar) {
    drivingMode = GameMode::GameType::Checkpoint;
    startDriving();
    ASSERT_TRUE(setUp().vehicleInput);
    EXPECT_EQ(setUp().vehicleInput.get(), &bridge());
    ASSERT_TRUE(active("Controls/ResetCar"));
    const float before = carObject().transform().position().y;
    click("Controls/ResetCar");
    EXPECT_FALSE(bridge().resetLimiter);
    EXPECT_GT(carObject().transform().position().y, before + 1.0f);
}

}  // namespace
}  // namespace game::testing
