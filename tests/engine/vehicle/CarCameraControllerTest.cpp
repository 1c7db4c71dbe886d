/*
 * Checks where the car camera stands and looks for each kind of view, and how views are chosen and
 * loaded. The fixture makes a car with three views, a driver's point, a bonnet offset and a chase
 * view, and points a CarCameraController at it. StepMover moves the car in fixed steps while the
 * tests advance rendered frames, so the two rates can differ and show whether interpolation works.
 * The later tests read views through the type registry and from a scene file, where the camera has
 * to find its car without being given one.
 */
#include "engine/vehicle/CarCameraController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/vehicle/CarViewConfig.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

// Drives its object in physics steps, as the physics moves a car: steady speed and turn rate.
class StepMover : public Component {
public:
    float speedMps = 10.0f;
    float turnDegreesPerSecond = 0.0f;
    void fixedUpdate() override {
        const float dt = runtime().time().fixedDeltaTime;
        // Turning comes before moving, so each step travels along the new heading. The turn is
        // multiplied on the left, which makes it a turn about the parent's vertical axis.
        transform().localRotation =
            glm::angleAxis(glm::radians(turnDegreesPerSecond * dt), glm::vec3(0, 1, 0)) * transform().localRotation;
        transform().localPosition += transform().forward() * speedMps * dt;
    }
};

class CarCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setQuiet(true);
        runtime = std::make_unique<Runtime>(RuntimeConfig{}, log);
        // Registration lets the tests look up CarViewConfig and its fields by name.
        registerVehicleTypes(runtime->types());
        car = &runtime->createObject("Car");
        // A car turned by 30 degrees makes its own axes differ from the world's, so an offset
        // applied in the wrong space shows up as a wrong position.
        car->transform().localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
        mover = &car->addComponent<StepMover>();
        // The driver's point is a child of the car, so its world position and rotation follow the
        // car without further code.
        driver = &runtime->createObject("DriverView", car);
        driver->transform().localPosition = {-0.4f, 1.1f, 0.2f};
        driver->transform().localRotation = glm::angleAxis(glm::radians(-5.0f), glm::vec3(1, 0, 0));
        CarViewConfig& config = car->addComponent<CarViewConfig>();
        CarView inside;
        inside.kind = CarViewKind::Point;
        inside.point = Handle<Object>(driver);
        inside.fovDegrees = 70.0f;
        // With no point set, the offset is taken from the car itself.
        CarView bonnet;
        bonnet.kind = CarViewKind::Point;
        bonnet.offset = {0.0f, 1.0f, 1.8f};
        // The kind is left at its default here, and the chase tests rely on that being a chase
        // view.
        CarView behind;
        behind.distanceMeters = 6.0f;
        behind.heightMeters = 2.0f;
        // The order matters: tests select these by index, 0 for the driver's point, 1 for the
        // bonnet and 2 for the chase view.
        config.views = {inside, bonnet, behind};
        camera = &runtime->createObject("Camera").addComponent<CarCameraController>();
        camera->target = Handle<Object>(car);
    }
    void frames(int n, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) runtime->frame(seconds);
    }
    glm::vec3 cameraPosition() const { return camera->transform().position(); }

    Log log;
    std::unique_ptr<Runtime> runtime;
    Object* car = nullptr;
    Object* driver = nullptr;
    StepMover* mover = nullptr;
    CarCameraController* camera = nullptr;
};

TEST_F(CarCameraTest, PointViewFollowsThePointExactly) {
    // Interpolation would draw the camera between two steps, while the driver's transform is that
    // of the latest step, so an exact match needs it off.
    camera->interpolate = false;
    mover->turnDegreesPerSecond = 25.0f;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        ASSERT_LT(glm::distance(cameraPosition(), driver->transform().position()), 1e-4f) << "frame " << i;
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        ASSERT_GT(std::fabs(glm::dot(camera->transform().rotation(), driver->transform().rotation())), 0.99999f);
    }
    EXPECT_FLOAT_EQ(camera->fovDegrees(), 70.0f);
    // The bonnet view: the offset in the car's space.
    camera->SetView(1);
    // The new view's position is read after one more frame, as the camera is placed during a
    // frame.
    frames(1);
    const glm::vec3 bonnet = car->transform().position() + car->transform().rotation() * glm::vec3(0.0f, 1.0f, 1.8f);
    EXPECT_LT(glm::distance(cameraPosition(), bonnet), 1e-4f);
}

TEST_F(CarCameraTest, InterpolatedCameraMovesEvenlyWhileTheCarMovesInSteps) {
    // 60 frames a second over 50 steps a second: some frames have no step and some have one.
    const auto perFrameMoves = [this](bool interpolate) {
        camera->interpolate = interpolate;
        // Half a second of frames lets any jump from changing the setting pass before measuring.
        frames(30);
        std::vector<float> moves;
        glm::vec3 last = cameraPosition();
        for (int i = 0; i < 60; ++i) {
            frames(1);
            moves.push_back(glm::distance(cameraPosition(), last));
            last = cameraPosition();
        }
        return moves;
    };
    const std::vector<float> stepped = perFrameMoves(false);
    // At 10 m/s a step covers 0.2 m. Sixty frames share about fifty steps, so around ten frames
    // have none and the smallest move is zero.
    EXPECT_NEAR(*std::min_element(stepped.begin(), stepped.end()), 0.0f, 1e-5f) << "stands still on frames without a step";
    const std::vector<float> smooth = perFrameMoves(true);
    // Spread evenly, 10 m/s over 60 frames is about 0.167 m for each frame.
    for (float move : smooth) EXPECT_NEAR(move, 10.0f / 60.0f, 2e-3f);
}

TEST_F(CarCameraTest, ChaseSettlesBehindAndAboveTheCarAfterATurn) {
    camera->SetView(2);
    frames(1);
    // The ideal chase position is 6 m back along the car's heading and 2 m up, the distances given
    // to the third view. It is worked out afresh at each call, so it follows the car.
    const auto behind = [this] {
        const glm::vec3 back = car->transform().forward() * -6.0f;
        return car->transform().position() + glm::vec3(back.x, 2.0f, back.z);
    };
    EXPECT_LT(glm::distance(cameraPosition(), behind()), 0.5f) << "starts in place";
    // Turn through a right angle, then stop and let the camera settle.
    mover->turnDegreesPerSecond = 45.0f;
    // 120 frames are 2 s, and 45 degrees a second makes that the right angle.
    frames(120);
    EXPECT_GT(glm::distance(cameraPosition(), behind()), 0.5f) << "it lags in the turn";
    mover->speedMps = 0.0f;
    mover->turnDegreesPerSecond = 0.0f;
    // Five seconds at a standstill let the lag die away, so the limit can drop from 0.5 m to 1 cm.
    frames(300);
    EXPECT_LT(glm::distance(cameraPosition(), behind()), 0.01f);
    // And it looks at the car.
    const glm::vec3 toCar = glm::normalize(car->transform().position() + glm::vec3(0, 1, 0) - cameraPosition());
    // The aim is a point 1 m above the car's origin. A dot product of 0.9999 allows an error of
    // about 0.8 degrees.
    EXPECT_GT(glm::dot(camera->transform().forward(), toCar), 0.9999f);
}

TEST_F(CarCameraTest, NextViewWrapsAndSetViewIgnoresWhatIsNotThere) {
    frames(1);
    EXPECT_EQ(camera->viewIndex(), 0);
    EXPECT_EQ(camera->viewCount(), 3);
    camera->NextView();
    camera->NextView();
    EXPECT_EQ(camera->viewIndex(), 2);
    // This calls NextView by its registered name rather than directly. From view 2, the last of
    // three, it wraps to 0.
    EXPECT_TRUE(runtime->callOperation(*camera, "NextView"));
    EXPECT_EQ(camera->viewIndex(), 0);
    // With three views, 3 is one past the end and -1 is before the start. Both leave the current
    // view as it was.
    camera->SetView(3);
    camera->SetView(-1);
    EXPECT_EQ(camera->viewIndex(), 0);
    // A car with no views of its own gets one chase view.
    car->getComponent<CarViewConfig>()->views.clear();
    // No frame runs between clearing the list and this check, so the count has to come from the
    // list as it stands now.
    EXPECT_EQ(camera->viewCount(), 1);
    EXPECT_EQ(camera->currentView().kind, CarViewKind::Chase);
    frames(1);
    EXPECT_GT(glm::distance(cameraPosition(), car->transform().position()), 5.0f);
}

TEST_F(CarCameraTest, ViewsReadFromSceneDataAndRefuseDamagedValues) {
    const TypeInfo* info = runtime->types().find("CarViewConfig");
    ASSERT_NE(info, nullptr);
    const FieldInfo* views = info->field("views");
    ASSERT_NE(views, nullptr);
    // Reading needs a context for object references and assets. This one has neither, so a
    // reference is bound to null at once.
    struct NoScene : ReadContext {
        void deferObjectReference(const std::string&, std::function<void(Object*)> bind) override { bind(nullptr); }
        AssetCache* assets() override { return nullptr; }
    } context;
    CarViewConfig& config = *car->getComponent<CarViewConfig>();
    // The result of read is true when something was refused, so valid data is expected to give
    // false and each damaged text below true.
    EXPECT_FALSE(views->read(&config, Json::parse(R"([{"kind": "chase", "distance": 8, "height": 3, "fov": 55},
                                                     {"kind": "point", "offset": [0, 1, 2]}])"), context));
    ASSERT_EQ(config.views.size(), 2u);
    EXPECT_FLOAT_EQ(config.views[0].distanceMeters, 8.0f);
    EXPECT_FLOAT_EQ(config.views[0].fovDegrees, 55.0f);
    EXPECT_EQ(config.views[1].kind, CarViewKind::Point);
    for (const char* bad : {R"([{"kind": "orbit"}])", R"([{"distance": -2}])", R"([{"fov": 400}])", R"([{"height": "up"}])"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(views->read(&config, Json::parse(bad), context));
    }
}

TEST(CarCameraScene, ViewsAndTheCarComeFromSceneData) {
    // Declared first and so destroyed last, the folder outlasts the runtime that reads its scene
    // from it.
    const testsupport::TestFolder folder;
    const auto dir = folder.path();
    std::filesystem::create_directories(dir);
    // No target named: the camera takes the car with the vehicle controller.
    std::ofstream(dir / "drive.json") << R"({"objects": [
        {"name": "Car", "position": [10, 0, 5], "rotation": [0, 90, 0],
         "children": [{"name": "DriverView", "position": [-0.4, 1.1, 0.2]}],
         "components": [{"type": "VehicleController"},
                        {"type": "CarViewConfig", "views": [
                            {"kind": "chase", "distance": 7, "height": 2.5},
                            {"kind": "point", "point": "Car/DriverView", "fov": 75}]}]},
        {"name": "Camera", "components": [{"type": "CarCameraController", "initialView": 1, "interpolate": false}]}
    ]})";
    Log log;
    log.setQuiet(true);
    std::vector<std::string> warnings;
    log.setCapture([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning) warnings.emplace_back(line);
    });
    {
        RuntimeConfig config;
        config.contentDir = dir;
        config.buildScenes = {"drive.json"};
        Runtime runtime(config, log);
        registerVehicleTypes(runtime.types());
        // The number is an index into buildScenes, which holds just drive.json.
        const auto loaded = runtime.loadSceneNow(0);
        ASSERT_TRUE(loaded) << loaded.error();
        runtime.frame(0.02f);
        // The message after << is evaluated on failure alone, so front() is not called on an empty
        // list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        auto* camera = runtime.findComponent<CarCameraController>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->viewIndex(), 1);
        EXPECT_FLOAT_EQ(camera->fovDegrees(), 75.0f);
        // Facing +x, the driver's point 0.4 m to the car's left is 0.4 m towards +z.
        EXPECT_LT(glm::distance(camera->transform().position(), glm::vec3(10.2f, 1.1f, 5.4f)), 1e-4f);
        camera->NextView();
        runtime.frame(0.02f);
        // With two views, going on from 1 wraps to the chase view: 7 m behind a car at x = 10 that
        // faces +x is x = 3, at height 2.5.
        EXPECT_LT(glm::distance(camera->transform().position(), glm::vec3(3.0f, 2.5f, 5.0f)), 1e-3f);
    }
}

}  // namespace
}  // namespace engine
