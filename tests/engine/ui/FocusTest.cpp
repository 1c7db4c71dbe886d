#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/FocusMoves.h"
#include "engine/ui/FocusScope.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

Rect box(float x, float y, float w = 100.0f, float h = 60.0f) { return {{x, y}, {x + w, y + h}}; }

// Two rows: 0 1 2 on top, 3 below 0, 4 below and between 1 and 2.
TEST(FocusMoves, ArrowsGoToTheNearestWidgetThatWayPreferringOneInLine) {
    const std::vector<Rect> rects{box(0, 200), box(150, 200), box(300, 200), box(0, 0), box(220, 0)};
    struct Case {
        int from;
        FocusMove move;
        int to;
    };
    const Case cases[] = {
        {0, FocusMove::Right, 1}, {1, FocusMove::Right, 2}, {2, FocusMove::Right, 2},  // nothing further: stays
        {2, FocusMove::Left, 1},  {0, FocusMove::Down, 3},  {3, FocusMove::Up, 0},
        {1, FocusMove::Down, 4},  // in line with 4 (their spans overlap), though 3 is as near
        {2, FocusMove::Down, 4},  {4, FocusMove::Up, 1},   {3, FocusMove::Right, 4},
        {4, FocusMove::Right, 4}, {0, FocusMove::Up, 0},
        {4, FocusMove::Next, 0},  {0, FocusMove::Previous, 4}, {2, FocusMove::Next, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(moveFocus(rects, c.from, c.move), c.to) << c.from << " move " << int(c.move);
    EXPECT_EQ(moveFocus({}, 0, FocusMove::Right), -1);
    EXPECT_EQ(moveFocus(rects, -1, FocusMove::Down), 0) << "no focus yet: the first widget";
}

// A canvas of three buttons in a row with a Back button above, keys fed through Input.
class FocusTest : public UiTest {
protected:
    Input* input = nullptr;
    Object* canvas = nullptr;
    std::vector<std::string> pressed;

    void SetUp() override {
        UiTest::SetUp();
        input = &runtime->addSystem(std::make_unique<Input>());
        ui->setScreenSize({1000, 600});
        canvas = &makeCanvas();
        canvas->getComponent<Canvas>()->referenceResolution = {1000, 600};  // one pixel a unit
        canvas->addComponent<FocusScope>();
        for (const char* name : {"Left", "Middle", "Right"}) {
            const float x = name[0] == 'L' ? -300.0f : name[0] == 'M' ? 0.0f : 300.0f;
            button(*canvas, name, {.position = {x, 0}, .size = {200, 100}});
        }
        button(*canvas, "Back", {.position = {-400, 220}, .size = {120, 80}}).backButton = true;
    }
    Button& button(Object& parent, const std::string& name, const RectDef& def) {
        Button& b = makeButton(parent, name, def);
        b.addListener([this, name] { pressed.push_back(name); });
        return b;
    }
    void key(const char* name) {
        input->pressKey(name);
        frame(2);
        input->releaseKey(name);
        frame();
    }
    std::string focusedName() const {
        Object* o = ui->focusedObject();
        return o ? o->name : std::string("none");
    }
};

TEST_F(FocusTest, TheFirstButtonIsFocusedOnceStillAndKeysMoveAndPressIt) {
    frame(4);
    EXPECT_EQ(focusedName(), "Left") << "the first button of the screen tree";
    EXPECT_FALSE(ui->focusRingShown()) << "no ring before a key is used";
    key("Right");
    EXPECT_EQ(focusedName(), "Middle");
    EXPECT_TRUE(ui->focusRingShown());
    key("Tab");
    EXPECT_EQ(focusedName(), "Right");
    input->pressKey("Left Shift");
    key("Tab");
    input->releaseKey("Left Shift");
    EXPECT_EQ(focusedName(), "Middle");
    key("Return");
    input->pressGamepadButton(GamepadButton::DpadRight);
    frame(2);
    input->releaseGamepadButton(GamepadButton::DpadRight);
    frame();
    EXPECT_EQ(focusedName(), "Right");
    input->pressGamepadButton(GamepadButton::A);
    frame(2);
    input->releaseGamepadButton(GamepadButton::A);
    frame();
    key("Backspace");
    EXPECT_THAT(pressed, ::testing::ElementsAre("Middle", "Right", "Back"));
}

TEST_F(FocusTest, TheRingDrawsAroundTheFocusAndAPointerPressHidesIt) {
    frame(4);
    key("Right");
    UiDrawList withRing;
    ui->buildDrawList(*runtime, withRing);
    // The middle button spans x 400..600, y 250..350: the ring's pieces come last, 8 units off.
    Rect ring{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (std::size_t i = 4; i < withRing.items.size(); ++i) {
        const Rect piece = boundsOf(std::get<UiQuad>(withRing.items[i]).corners);
        ring = {glm::min(ring.min, piece.min), glm::max(ring.max, piece.max)};
    }
    EXPECT_EQ(withRing.items.size(), 4u + 8u) << "four buttons, then a ring of eight pieces without its middle";
    EXPECT_EQ(ring, (Rect{{392, 242}, {608, 358}}));
    tap({800, 300});  // the right button, by hand
    EXPECT_FALSE(ui->focusRingShown());
    EXPECT_EQ(focusedName(), "Right") << "the focus follows the hand";
    UiDrawList list;
    ui->buildDrawList(*runtime, list);
    EXPECT_EQ(list.items.size(), 4u);
}

TEST_F(FocusTest, ADialogCoveringTheScreenTakesTheFocusOnItsFirstButtonOnceItHoldsStill) {
    frame(4);
    key("Right");
    Object& dialog = makeImage(*canvas, "Dialog", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    button(dialog, "Yes", {.position = {-150, 0}, .size = {200, 100}});
    button(dialog, "No", {.position = {150, 0}, .size = {200, 100}}).backButton = true;
    frame(4);
    EXPECT_EQ(focusedName(), "Yes");
    key("Return");
    key("Backspace");
    EXPECT_THAT(pressed, ::testing::ElementsAre("Yes", "No")) << "the covered Back button is out of reach";
    dialog.setActive(false);
    frame(4);
    EXPECT_EQ(focusedName(), "Left") << "back on the panel, at its first button";
    for (const char* name : {"Left", "Middle", "Right", "Back"}) runtime->findByPath(std::string("Canvas/") + name)->setActive(false);
    frame(4);
    EXPECT_EQ(focusedName(), "none") << "nothing left to reach";
}

// Driving keys press buttons too (Space is the handbrake): a panel that comes up while they are
// being hammered takes a press only once its focus has rested there a moment.
TEST_F(FocusTest, APressDelayIgnoresPressesUntilTheFocusHasRestedOnTheNewScreen) {
    canvas->getComponent<FocusScope>()->pressDelaySeconds = 0.5f;
    frame(4);
    key("Return");  // 4 frames of rest, far from half a second
    EXPECT_TRUE(pressed.empty());
    frame(30);
    key("Return");
    key("Right");
    key("Return");  // moving within the screen does not start the wait again
    EXPECT_THAT(pressed, ::testing::ElementsAre("Left", "Middle"));
}

TEST_F(FocusTest, WithoutAnActiveScopeKeysAreLeftAlone) {
    canvas->getComponent<FocusScope>()->setEnabled(false);
    frame(4);
    key("Return");
    key("Backspace");
    EXPECT_EQ(focusedName(), "none");
    EXPECT_TRUE(pressed.empty());
}


// While no scope holds a button the keyboard could reach (a drive with no panel up), the focus
// finds nothing without walking the screen; it finds a button again as soon as one can be
// reached, and never one outside every scope.
TEST_F(FocusTest, OnlyAButtonInsideAnEnabledScopeIsReachedAndOneComingBackIsFound) {
    for (const char* name : {"Left", "Middle", "Right", "Back"}) runtime->findByPath(std::string("Canvas/") + name)->getComponent<Button>()->interactable = false;
    Object& bare = makeCanvas("Bare");
    bare.getComponent<Canvas>()->referenceResolution = {1000, 600};
    bare.getComponent<Canvas>()->sortOrder = 1;
    button(bare, "Outside", {.position = {0, -220}, .size = {200, 80}});
    frame(4);
    EXPECT_EQ(focusedName(), "none");
    key("Return");
    EXPECT_TRUE(pressed.empty());

    runtime->findByPath("Canvas/Right")->getComponent<Button>()->interactable = true;
    frame(4);
    EXPECT_EQ(focusedName(), "Right");
    key("Return");
    EXPECT_THAT(pressed, ::testing::ElementsAre("Right"));
}

}  // namespace
}  // namespace engine::testing
