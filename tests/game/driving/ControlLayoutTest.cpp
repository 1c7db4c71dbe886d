#include <gmock/gmock.h>

#include "tests/game/driving/DrivingFixture.h"
#include "tests/game/flow/TouchLayout.h"

namespace game::testing {
namespace {

struct Screen {
    const char* name;
    glm::vec2 pixels;
};
const Screen kScreens[] = {{"16:9", {1920, 1080}}, {"4:3", {1024, 768}}, {"a phone held sideways", {2340, 1080}}};

// Every control group at every screen shape: each button and pedal fully on screen, a
// finger's width (90 canvas units) at least, and apart from all the others, the reset button
// that checkpoint levels show included.
TEST_F(DrivingTest, EveryControlIsOnScreenLargeEnoughAndApartFromTheOthers) {
    for (const Screen& screen : kScreens) {
        for (int control : {0, 1, 2}) {
            TearDown();
            SetUp();
            startDriving(control, screen.pixels);
            object("Controls/ResetCar").setActive(true);
            frame();
            std::vector<TouchTarget> targets;
            collectTouchTargets(object("Controls"), "Controls", targets);
            float scale = object("Controls").getComponent<engine::Canvas>()->scaleFactor();
            EXPECT_GE(targets.size(), 9u) << screen.name << ", control " << control;
            EXPECT_THAT(touchLayoutProblems(targets, screen.pixels, scale, 90.0f), ::testing::IsEmpty())
                << screen.name << ", control " << control;
        }
    }
}

// The road prompts slide between y 100 (hidden) and -10 (shown): hidden they must be wholly
// above the screen, shown wholly on it and clear of the buttons in the top corner.
TEST_F(DrivingTest, RoadPromptsHideAboveTheScreenAndShowClearOfTheButtons) {
    for (const Screen& screen : kScreens) {
        TearDown();
        SetUp();
        startDriving(0, screen.pixels);
        object("Controls/ResetCar").setActive(true);
        for (const char* prompt : {"Controls/MoveForward", "Controls/MoveRightLeft"}) {
            auto& rect = *object(prompt).getComponent<engine::RectTransform>();
            rect.anchoredPosition.y = 100.0f;
            frame();
            EXPECT_GE(rect.screenRect().min.y, screen.pixels.y - 0.5f) << prompt << " hidden, " << screen.name;
            rect.anchoredPosition.y = -10.0f;
            frame();
            engine::Rect shown = rect.screenRect();
            EXPECT_LE(shown.max.y, screen.pixels.y + 0.5f) << prompt << " shown, " << screen.name;
            EXPECT_GE(shown.min.x, 0.0f) << prompt << " shown, " << screen.name;
            for (const char* corner : {"Controls/Pause", "Controls/ResetCar"}) {
                engine::Rect button = object(corner).getComponent<engine::RectTransform>()->screenRect();
                EXPECT_LE(overlapArea(shown, button), 1.0f) << prompt << " covers " << corner << ", " << screen.name;
            }
        }
    }
}

// The pause and result panels, each shown on its own over the drive: their buttons too.
TEST_F(DrivingTest, EveryPanelKeepsItsButtonsOnScreenLargeEnoughAndApart) {
    for (const Screen& screen : kScreens) {
        TearDown();
        SetUp();
        startDriving(0, screen.pixels);
        for (const char* panel : {"Pause", "GameOver", "CareerComplete", "CheckpointComplete", "DriftComplete"}) {
            engine::Object& shown = object(std::string("Panels/") + panel);
            shown.setActive(true);
            frame();
            std::vector<TouchTarget> targets;
            collectTouchTargets(shown, panel, targets);
            float scale = object("Panels").getComponent<engine::Canvas>()->scaleFactor();
            EXPECT_GE(targets.size(), 2u) << panel << ", " << screen.name;
            EXPECT_THAT(touchLayoutProblems(targets, screen.pixels, scale, 90.0f), ::testing::IsEmpty())
                << panel << ", " << screen.name;
            shown.setActive(false);
        }
    }
}

}  // namespace
}  // namespace game::testing
