/*
 * Loads the driving scene under different stored "control" values and checks which steering group
 * is active, where the turn signals sit, and that the HUD rectangles keep their order inside the
 * screen. Most tests go through the fixture's startDriving, which writes the stored value before
 * the scene loads; the test without a stored value removes the key and does its own loading. The
 * results are read from the scene's objects after the first frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

struct GroupCase {
    int storedControl;
    const char* shownGroup;
    bool signalsMoved;
};

class ControlGroupTest : public DrivingTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ControlGroupTest, ShowsOnlyTheGroupOfTheStoredMethod) {
    const GroupCase& c = GetParam();
    startDriving(c.storedControl);
    // All three groups are checked, not just the expected one: with control 1, Tilt must be active
    // and the other two inactive.
    for (const char* group : {"SteeringWheel", "Tilt", "Arrows"})
        EXPECT_EQ(active(std::string("Controls/") + group), std::string(group) == c.shownGroup)
            << group << " with control " << c.storedControl;
    const auto& right = *object("Controls/Signals/SignalRight").getComponent<engine::RectTransform>();
    const auto& left = *object("Controls/Signals/SignalLeft").getComponent<engine::RectTransform>();
    if (c.signalsMoved) {
        EXPECT_EQ(right.anchoredPosition, glm::vec2(130.0f, 125.0f));
        EXPECT_EQ(left.anchoredPosition, glm::vec2(30.0f, 125.0f));
    } else {  // where the scene put them
        EXPECT_EQ(right.anchoredPosition, glm::vec2(260.0f, 20.0f));
        EXPECT_EQ(left.anchoredPosition, glm::vec2(80.0f, 20.0f));
    }
}

// 5 and -1 lie outside the known methods 0 to 2 and must fall back to the steering wheel, with the
// signals left in place.
INSTANTIATE_TEST_SUITE_P(Methods, ControlGroupTest,
                         ::testing::Values(GroupCase{0, "SteeringWheel", false}, GroupCase{1, "Tilt", true},
                                           GroupCase{2, "Arrows", true}, GroupCase{5, "SteeringWheel", false},
                                           GroupCase{-1, "SteeringWheel", false}));

TEST_F(DrivingTest, NoStoredMethodMeansTheSteeringWheel) {
    // startDriving would store a number again, so the loading steps are repeated here; the types
    // and the module are registered before the scene that needs them is loaded.
    store->remove("control");
    makeRuntime();
    runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
    engine::registerPhysicsTypes(runtime->types());
    engine::registerVehicleTypes(runtime->types());
    RegisterDrivingModule(*runtime);
    const auto loaded = runtime->loadSceneNow(1);
    ASSERT_TRUE(loaded) << loaded.error();
    frame();
    EXPECT_TRUE(active("Controls/SteeringWheel"));
    EXPECT_FALSE(active("Controls/Arrows"));
}

// The HUD must stay on the screen, pedals right of the steering, at the two shapes we ship.
TEST_F(DrivingTest, ControlsStayOnScreenAndApartAtWideAndSquareScreens) {
    for (glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(1280, 720), glm::vec2(1024, 768)}) {
        for (int control : {0, 2}) {
            // The framework's own SetUp has already run, and each pass needs a fresh runtime for
            // its screen size, so the previous one is torn down first. The framework tears down
            // the last.
            TearDown();
            SetUp();
            startDriving(control, screen);
            const char* steeringPath = control == 0 ? "Controls/SteeringWheel/Wheel" : "Controls/Arrows/Right";
            const engine::Rect steering = object(steeringPath).getComponent<engine::RectTransform>()->screenRect();
            const engine::Rect brake = object("Controls/Brake").getComponent<engine::RectTransform>()->screenRect();
            const engine::Rect reverse = object("Controls/GearD").getComponent<engine::RectTransform>()->screenRect();
            const engine::Rect gas = object("Controls/Gas").getComponent<engine::RectTransform>()->screenRect();
            // The two strict comparisons put the row in order from left to right: steering, gear,
            // brake. Gas is held only to the right and bottom edges.
            EXPECT_LT(steering.max.x, reverse.min.x) << screen.x << "x" << screen.y;
            EXPECT_LT(reverse.max.x, brake.min.x) << screen.x << "x" << screen.y;
            EXPECT_GE(steering.min.x, 0.0f);
            EXPECT_LE(gas.max.x, screen.x);
            EXPECT_GE(gas.min.y, 0.0f);
        }
    }
}

}  // namespace
}  // namespace game::testing
