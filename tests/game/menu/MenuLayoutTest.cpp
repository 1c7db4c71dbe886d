#include <functional>
#include <gmock/gmock.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/flow/GameFixture.h"
#include "tests/game/flow/TouchLayout.h"

namespace game::testing {
namespace {

struct Screen {
    const char* name;
    glm::vec2 pixels;
};
const Screen kScreens[] = {{"16:9", {1920, 1080}}, {"4:3", {1024, 768}}, {"a phone held sideways", {2340, 1080}}};

class MenuLayoutTest : public GameTest {
protected:
    void openFromMain(const std::string& button) {
        click("Canvas/Panels/Main/" + button);
        seconds(0.8f);
    }
    void showPopUp(const std::string& name) {
        object("Canvas/" + name).setActive(true);
        frame();
    }
    // A garage row or a store page that code slides in later, shown where it rests.
    void swap(const std::string& hidden, const std::string& shown) {
        object(hidden).setActive(false);
        engine::Object& row = object(shown);
        row.setActive(true);
        row.getComponent<engine::RectTransform>()->anchoredPosition.x = 0.0f;
        frame();
    }
};

// Each screen of the menu, as the player reaches it, at every screen shape: its buttons (the
// level list's carousel aside) lie wholly on the screen, are a
// finger's width (90 canvas units) at least and never overlap. Pop-ups are checked on their
// own, since they cover the panel under them on purpose. Panels parked wholly off the screen
// (the level list waits to the right of the mode choice) are not on it to be pressed.
TEST_F(MenuLayoutTest, EveryMenuScreenKeepsItsButtonsOnScreenLargeAndApart) {
    struct Step {
        const char* name;
        std::function<void()> open;
        const char* root;
    };
    const Step steps[] = {
        {"main", [] {}, "Canvas"},
        {"modes", [this] { openFromMain("Play"); }, "Canvas"},
        {"level list", [this] { openCareerList(); seconds(1.2f); }, "Canvas"},
        {"garage", [this] { openFromMain("Garage"); }, "Canvas"},
        {"garage rims, a rim not owned", [this] {
             openFromMain("Garage");
             click("Canvas/Panels/Garage/TopButtons/RimsTab");
             seconds(0.5f);
             click("Canvas/Panels/Garage/Rims/Rim3");
             seconds(0.6f);
         }, "Canvas"},
        {"garage paint, a colour not owned", [this] {
             openFromMain("Garage");
             click("Canvas/Panels/Garage/TopButtons/ColorsTab");
             seconds(0.5f);
             click("Canvas/Panels/Garage/Colors/Color4");
             seconds(0.6f);
         }, "Canvas"},
        {"garage upgrades", [this] {
             openFromMain("Garage");
             click("Canvas/Panels/Garage/TopButtons/UpgradesTab");
             seconds(0.6f);
         }, "Canvas"},
        {"garage, a car not owned", [this] {
             openFromMain("Garage");
             click("Canvas/Panels/Garage/NextCar");
             seconds(0.6f);
         }, "Canvas"},
        {"store", [this] { openFromMain("Store"); }, "Canvas"},
        {"store packs", [this] {
             openFromMain("Store");
             swap("Canvas/Panels/Store/CoinsPage", "Canvas/Panels/Store/PacksPage");
         }, "Canvas"},
        {"options", [this] { openFromMain("Options"); }, "Canvas"},
        {"gifts", [this] { openFromMain("Gifts"); }, "Canvas"},
        {"info", [this] { openFromMain("Info"); }, "Canvas"},
        {"quit question", [this] { showPopUp("QuitPopUp"); }, "Canvas/QuitPopUp"},
        {"purchase message", [this] { showPopUp("PurchasedPopUp"); }, "Canvas/PurchasedPopUp"},
        {"purchase question", [this] { showPopUp("BuyPopUp"); }, "Canvas/BuyPopUp"},
        {"store offer", [this] { showPopUp("GoToStorePopUp"); }, "Canvas/GoToStorePopUp"},
        {"cross promotion", [this] { showPopUp("CrossPromotion"); }, "Canvas/CrossPromotion"},
    };
    for (const Screen& screen : kScreens) {
        for (const Step& step : steps) {
            TearDown();
            SetUp();
            startMenu(screen.pixels);
            step.open();
            std::vector<TouchTarget> targets;
            collectTouchTargets(object(step.root), step.root, targets, {"Levels"});
            // A pop-up's dimmed backdrop takes presses to shield the panel under it.
            std::erase_if(targets, [&](const TouchTarget& t) { return t.name == step.root && t.name != "Canvas"; });
            float scale = object("Canvas").getComponent<engine::Canvas>()->scaleFactor();
            EXPECT_FALSE(targets.empty()) << step.name << ", " << screen.name;
            EXPECT_THAT(touchLayoutProblems(targets, screen.pixels, scale, 90.0f), ::testing::IsEmpty())
                << step.name << ", " << screen.name;
        }
    }
}

}  // namespace
}  // namespace game::testing
