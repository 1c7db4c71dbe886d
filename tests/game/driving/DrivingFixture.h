#pragma once

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/ArrowControl.h"
#include "game/driving/DrivingModule.h"
#include "game/driving/GameUIManager.h"
#include "game/driving/Steering.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/shared/GameMode.h"
#include "game/world/WorldTypes.h"
#include "tests/game/driving/SharedControls.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {

// The real driving scene with physics, loaded straight from its file under a stored steering
// method. The shared control values are cleared before each test, as a fresh program has them.
class DrivingTest : public GameTest {
protected:
    engine::Input* input = nullptr;
    // The mode the scene is built for: the drift lot is open tarmac with a fixed start.
    GameMode::GameType drivingMode = GameMode::GameType::Drift;

    void SetUp() override {
        GameTest::SetUp();
        clearSharedValues();
    }
    void TearDown() override {
        GameTest::TearDown();
        clearSharedValues();
        GameMode::gameType = GameMode::GameType::Career;
    }
    static void clearSharedValues() { game::testing::releaseSharedControls(); }

    // Runs once the runtime exists and before the driving scene loads: the place for what the
    // menu would have left behind, like the carried record.
    virtual void beforeSceneLoad() {}

    void startDriving(int control = 0, glm::vec2 screenPixels = {1920.0f, 1080.0f}) {
        store->setInt("control", control);
        makeRuntime(screenPixels);
        input = runtime->service<engine::Input>();
        runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::registerPhysicsTypes(runtime->types());
        engine::registerVehicleTypes(runtime->types());
        RegisterDrivingModule(*runtime);
        registerWorldTypes(runtime->types());
        GameMode::gameType = drivingMode;
        beforeSceneLoad();
        const auto loaded = runtime->loadSceneNow(1);
        ASSERT_TRUE(loaded) << loaded.error();
        frame();
    }

    GameUIManager& manager() { return *GameUIManager::instance.get(); }
    VehicleStandardInput& bridge() { return *VehicleStandardInput::instance.get(); }
    engine::VehicleController& car() { return *bridge().target.get(); }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    // Frames of game time until `seconds` have passed, counted the way a headless run counts.
    void runSeconds(double s) { frame(static_cast<int>(std::lround(s * 60.0))); }
};

}  // namespace game::testing
