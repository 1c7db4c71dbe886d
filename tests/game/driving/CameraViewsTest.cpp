/*
 * Checks where the driving camera sits in each view, when the cabin is shown and what the
 * dashboard needles read. The view number goes into the store before the drive starts, and the
 * camera, the visual effects and the audio are then compared with the points and needles of the
 * real car model. Seat and bonnet positions are compared with the car as drawn, the chase view
 * only within loose bounds because it trails on springs. Later tests switch views by button, by
 * call and by writing the mode directly, and take a camera point away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/assets/CarModel.h"
#include "game/driving/VehicleAudio.h"
#include "game/driving/VehicleCameraController.h"
#include "game/driving/VehicleVisualEffects.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

using Mode = VehicleCameraController::Mode;

// The driving scene's camera over the real car, with the stored camera view of the options.
class CameraViewsTest : public DrivingTest {
protected:
    // The store is written first because the drive takes its opening view from it; a later write
    // would come too late for these tests.
    void startWithView(int storedView) {
        store->setInt("cameraView", storedView);
        startDriving();
    }
    VehicleCameraController& camera() { return *object("Main Camera").getComponent<VehicleCameraController>(); }
    CarModel& model() { return *car().object().getComponent<CarModel>(); }
    engine::Object& interior() { return *model().interior(); }
    glm::vec3 cameraPosition() { return object("Main Camera").transform().position(); }
    // Where the picture shows an object: the car is drawn between its last two physics steps,
    // and the camera sits on its points as drawn.
    engine::MotionHistory::Pose drawn(const engine::Object& o) { return runtime->motion().drawnPose(o, runtime->time().stepBlend); }
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // lets through a difference of about half a degree.
    static bool sameRotation(const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) > 0.99999f; }
    // The rotation a needle has at a reading of z degrees: the tilt comes from the model's layout,
    // the half turn is fixed, and only z follows the reading.
    glm::quat needleAt(float z) {
        return engine::Transform::fromEulerDegrees({model().layout().needleTiltDegrees, 180.0f, z});
    }
};

struct StoredViewCase {
    const char* name;
    int stored;
    Mode mode;
    bool interiorShown;
};

// A class of its own, so that the plain tests on CameraViewsTest run once and not under a stored
// view parameter.
class StoredViewTest : public CameraViewsTest, public ::testing::WithParamInterface<StoredViewCase> {};

// Each view sits where it belongs, the cabin shows only from the driver's seat, and the
// needles move only while it shows.
TEST_P(StoredViewTest, TheDriveStartsInTheStoredView) {
    const StoredViewCase& c = GetParam();
    startWithView(c.stored);
    ASSERT_TRUE(VehicleVisualEffects::instance);
    EXPECT_EQ(VehicleVisualEffects::instance->interior.get(), &interior());
    EXPECT_EQ(camera().mode, c.mode);
    EXPECT_EQ(interior().activeSelf(), c.interiorShown);

    // Driving is needed here: at rest the needles would read the same whether or not they were
    // being updated.
    VehicleStandardInput::gas = 1.0f;
    runSeconds(3.0);
    ASSERT_GT(car().forwardSpeed(), 5.0f);
    const engine::Transform& carPose = car().transform();
    switch (c.mode) {
        case Mode::Driver:
        case Mode::Front: {
            engine::Object& point = c.mode == Mode::Driver ? *model().interiorCameraPoint() : *model().bonnetCameraPoint();
            EXPECT_LT(glm::distance(cameraPosition(), drawn(point).position), 1e-3f);
            // Looking ahead along the car, a little down.
            const glm::vec3 forward = object("Main Camera").transform().forward();
            // 0.98 allows about 11 degrees between the two directions, room for the downward tilt
            // of the view; the next check makes sure that the tilt is down and not up.
            EXPECT_GT(glm::dot(forward, carPose.forward()), 0.98f);
            EXPECT_LT(forward.y - carPose.forward().y, 0.0f);
            break;
        }
        case Mode::SmoothFollow: {
            const glm::vec3 offset = cameraPosition() - carPose.position();
            // Projected on the car's heading, a negative value is behind it, so the camera must
            // trail by more than 4 m.
            EXPECT_LT(glm::dot(offset, carPose.forward()), -4.0f) << "behind the car";
            EXPECT_GT(offset.y, 1.5f) << "above it";
            EXPECT_LT(glm::length(offset), 12.0f) << "trailing on its springs, not left behind";
            break;
        }
    }

    engine::Object& rev = *model().revNeedle();
    engine::Object& speed = *model().speedNeedle();
    auto* audio = car().object().getComponent<VehicleAudio>();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->ibre_hiz.get(), &speed);
    if (c.interiorShown) {
        // One degree for each km/h: at 5 m/s the needle stands at 18 degrees.
        EXPECT_TRUE(sameRotation(speed.transform().localRotation, needleAt(std::fabs(car().forwardSpeed() * 3.6f))));
        // Dividing by 57.29578 turns degrees into radians, so an engine speed of 1000 puts the
        // needle at about 17.45 degrees.
        EXPECT_TRUE(sameRotation(rev.transform().localRotation, needleAt(audio->engineSpeed() / 57.29578f)));
        EXPECT_GT(audio->engineSpeed(), 1000.0f);
    } else {
        // The car is moving at over 5 m/s, yet both needles must still be at zero because the
        // cabin is hidden.
        EXPECT_TRUE(sameRotation(speed.transform().localRotation, needleAt(0.0f)));
        EXPECT_TRUE(sameRotation(rev.transform().localRotation, needleAt(0.0f)));
    }
}

// Numbers that match no view, above or below the range, fall back to the chase view. The case
// names become part of the test names, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Views, StoredViewTest,
                         ::testing::Values(StoredViewCase{"Driver", 1, Mode::Driver, true},
                                           StoredViewCase{"Back", 0, Mode::SmoothFollow, false},
                                           StoredViewCase{"Front", 2, Mode::Front, false},
                                           StoredViewCase{"OutOfRange", 7, Mode::SmoothFollow, false},
                                           StoredViewCase{"Negative", -1, Mode::SmoothFollow, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraViewsTest, NextCameraModeWrapsAndShowsTheCabinOnlyFromTheDriversSeat) {
    startWithView(0);
    // No pedal is pressed in this test, so the car stays put and this position can be compared
    // with the one after a full round of views.
    const glm::vec3 chase = cameraPosition();
    // The camera button of the controls panel is bound to it.
    click("Controls/Camera");
    EXPECT_EQ(camera().mode, Mode::Driver);
    EXPECT_TRUE(interior().activeSelf());
    frame();
    EXPECT_LT(glm::distance(cameraPosition(), drawn(*model().interiorCameraPoint()).position), 1e-3f);

    camera().NextCameraMode();
    EXPECT_EQ(camera().mode, Mode::Front);
    EXPECT_FALSE(interior().activeSelf());
    frame();
    EXPECT_LT(glm::distance(cameraPosition(), drawn(*model().bonnetCameraPoint()).position), 1e-3f);

    camera().NextCameraMode();
    EXPECT_EQ(camera().mode, Mode::SmoothFollow);
    frame();
    // Back in the chase, settled behind the car at once rather than swinging out of the bonnet.
    EXPECT_LT(glm::distance(cameraPosition(), chase), 0.5f);

    // A disabled camera ignores the call: without that the mode would move on to Driver and the
    // cabin would appear.
    camera().setEnabled(false);
    camera().NextCameraMode();
    EXPECT_EQ(camera().mode, Mode::SmoothFollow);
    EXPECT_FALSE(interior().activeSelf());
}

TEST_F(CameraViewsTest, AModeWrittenFromOutsideOrOutOfRangeIsPlacedNextFrame) {
    startWithView(0);
    // Written past NextCameraMode, so the camera has to notice the new mode itself during the
    // frame.
    camera().mode = Mode::Front;
    frame();
    EXPECT_LT(glm::distance(cameraPosition(), drawn(*model().bonnetCameraPoint()).position), 1e-3f);
    camera().mode = static_cast<Mode>(9);
    frame();
    EXPECT_GT(glm::distance(cameraPosition(), car().transform().position()), 4.0f) << "the chase view";
    // From the out-of-range mode the next view is Driver, the same as from the chase view.
    camera().NextCameraMode();
    EXPECT_EQ(camera().mode, Mode::Driver);
}

// A car without camera points: the seat and bonnet views sit on the car itself.
TEST_F(CameraViewsTest, MissingCameraPointsPutTheCameraOnTheCar) {
    startWithView(1);
    runtime->destroy(*model().interiorCameraPoint());
    frame();
    // The views already handed over keep their empty points; the car itself stands in.
    frame();
    EXPECT_LT(glm::distance(cameraPosition(), drawn(car().object()).position), 1e-3f);
    // The seat view keeps its 9 degree downward pitch, now applied to the car's drawn rotation.
    EXPECT_TRUE(sameRotation(object("Main Camera").transform().rotation(),
                             drawn(car().object()).rotation * engine::Transform::fromEulerDegrees({9.0f, 0.0f, 0.0f})));
}

TEST(NeedleDegrees, OneDegreePerKilometrePerHourEitherWayAndRevsInRadians) {
    struct Case {
        float speedMps;
        float degrees;
    };
    // 20 m/s is 72 km/h and so 72 degrees, and reversing at the same speed reads the same. NaN and
    // infinity give zero, which keeps them out of the needle's rotation.
    for (const Case& c : {Case{20.0f, 72.0f}, Case{-20.0f, 72.0f}, Case{0.0f, 0.0f}, Case{NAN, 0.0f}, Case{INFINITY, 0.0f}})
        EXPECT_FLOAT_EQ(VehicleAudio::SpeedNeedleDegrees(c.speedMps), c.degrees) << c.speedMps;
    EXPECT_NEAR(VehicleAudio::RevNeedleDegrees(1000.0f), 17.4533f, 1e-3f);
}

}  // namespace
}  // namespace game::testing
