/*
 * Checks what pointers do to widgets, from finding the graphic under a point to the listeners and
 * scene-bound operations that run as a result. The raycast tests fix which graphic takes a point,
 * the queue test fixes how events are buffered, and the widget tests send down, move and up and
 * then look at clicks, tints, pictures and values. A press belongs to the widget it began on until
 * the release, and each pointer id holds its own press. The automation tests drive widgets by
 * object instead of by position and expect a message naming the obstacle when that cannot work.
 */
#include <gmock/gmock.h>

#include "UiFixture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"

using namespace engine;
using engine::testing::kCentre;
using engine::testing::RectDef;
using engine::testing::UiTest;
using Calls = std::vector<std::string>;

namespace {
// The middle of the 1920 x 1080 reference screen, within the rectangle 860..1060 by 490..590 that
// kCentre describes.
const glm::vec2 kInside{960, 540};
// Clear of kCentre, but inside the 300 x 300 images that some tests put in the bottom-left corner.
const glm::vec2 kOutside{100, 100};
}  // namespace

// ---------------------------------------------------------------- hit order

TEST_F(UiTest, TheTopGraphicUnderThePointerTakesItAndInactiveOrNonTargetsAreSkipped) {
    Object& canvas = makeCanvas();
    Object& below = makeImage(canvas, "Below", kCentre);
    Object& above = makeImage(canvas, "Above", kCentre);  // a later sibling draws over
    // Stretched over Below with no margins, so all three images lie under kInside and draw order
    // alone decides between them.
    Object& child = makeImage(below, "Child", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    EXPECT_EQ(ui->raycast(*runtime, kInside), &above);
    EXPECT_EQ(ui->raycast(*runtime, kOutside), nullptr);
    // Hit testing goes by raycastTarget, not by alpha, so a fully transparent image can serve as a
    // shield.
    above.getComponent<UiImage>()->color.a = 0.0f;
    EXPECT_EQ(ui->raycast(*runtime, kInside), &above) << "an invisible blocker still blocks";

    // From here each step takes the current top graphic out in a different way: an inactive
    // object, a graphic that is no target, a disabled component. The hit falls through to the next
    // one each time.
    above.setActive(false);
    EXPECT_EQ(ui->raycast(*runtime, kInside), &child) << "a child draws over its parent";
    child.getComponent<UiImage>()->raycastTarget = false;
    EXPECT_EQ(ui->raycast(*runtime, kInside), &below);
    below.getComponent<UiImage>()->setEnabled(false);
    EXPECT_EQ(ui->raycast(*runtime, kInside), nullptr);
    // Switched on again so that the NaN scale is the one thing left that can explain the miss.
    below.getComponent<UiImage>()->setEnabled(true);
    below.transform().localScale.x = std::nanf("");  // damaged data catches nothing
    EXPECT_EQ(ui->raycast(*runtime, kInside), nullptr);
}

TEST_F(UiTest, ACanvasWithAHigherSortOrderIsOnTopWhereverItIsInTheScene) {
    Object& front = makeCanvas("Front");
    // Back is created later and would otherwise be the one on top, so the sort order has to
    // outweigh creation order.
    front.getComponent<Canvas>()->sortOrder = 5;
    Object& popup = makeImage(front, "Popup", kCentre);
    Object& back = makeCanvas("Back");
    makeImage(back, "Panel", kCentre);
    EXPECT_EQ(ui->raycast(*runtime, kInside), &popup);
}

TEST_F(UiTest, ARectMaskHidesAndShieldsWhatLiesOutsideIt) {
    Object& canvas = makeCanvas();
    Object& viewport = makeRect(canvas, "Viewport", kCentre);
    viewport.addComponent<RectMask>();
    // Half inside the viewport, half beyond its right edge.
    Object& cell = makeImage(viewport, "Cell", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {100, 50}});
    // The cell spans 1010..1110 and the viewport ends at 1060: x 1030 lies in both, while 1090
    // lies in the cell but beyond the mask.
    EXPECT_EQ(ui->raycast(*runtime, {1030, 540}), &cell);
    EXPECT_EQ(ui->raycast(*runtime, {1090, 540}), nullptr);
    frame();
    // The viewport has a mask but no graphic, so the cell is the single item drawn.
    ASSERT_EQ(ui->drawList().items.size(), 1u);
    const auto& quad = std::get<UiQuad>(ui->drawList().items[0]);
    EXPECT_TRUE(quad.clip.enabled);
    // The clip is the viewport's rectangle in pixels, not its overlap with the cell.
    EXPECT_EQ(quad.clip.pixels, (Rect{{860, 490}, {1060, 590}}));
}

TEST_F(UiTest, ANestedCanvasCoversTheWholeScreenWhereverItsParentIs) {
    Object& outer = makeCanvas("Outer");
    Object& corner = makeImage(outer, "Corner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    // The parent is a 100 x 100 square. Were the nested canvas laid out inside it, Full would end
    // at (100, 100) instead of filling the screen.
    Object& inner = runtime->createObject("Inner", &corner);
    inner.addComponent<Canvas>();
    Object& full = makeImage(inner, "Full", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    EXPECT_EQ(full.getComponent<RectTransform>()->screenRect(), (Rect{{0, 0}, {1920, 1080}}));
    EXPECT_EQ(ui->raycast(*runtime, kInside), &full);
    EXPECT_EQ(ui->raycast(*runtime, {50, 50}), &full) << "drawn after its parent, so on top";
    frame();
    // A count of three would mean the inner canvas had been drawn a second time as a canvas of its
    // own.
    EXPECT_EQ(ui->drawList().items.size(), 2u) << "drawn once, from the outer canvas";
}

TEST(PointerQueue, KeepsArrivalOrderAndRefusesFloodsAndDamagedPositions) {
    PointerQueue queue;
    EXPECT_TRUE(queue.down(1, {10, 20}));
    EXPECT_TRUE(queue.move(1, {11, 21}));
    // A refused event leaves no trace: three events come out below, not four.
    EXPECT_FALSE(queue.move(1, {std::nanf(""), 0}));
    EXPECT_TRUE(queue.up(1, {12, 22}));
    // Taking the events also empties the queue, which the flood below relies on to start from
    // zero.
    auto events = queue.takeAll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].action, PointerAction::Down);
    EXPECT_EQ(events[1].positionPixels, glm::vec2(11, 21));
    EXPECT_EQ(events[2].action, PointerAction::Up);
    EXPECT_TRUE(queue.empty());
    // Identical moves are stored one by one rather than merged, so this loop fills the queue
    // exactly.
    for (std::size_t i = 0; i < PointerQueue::kMaxEvents; ++i) queue.move(0, {1, 1});
    // A full queue turns away even a release, so callers have to heed the returned flag.
    EXPECT_FALSE(queue.up(0, {1, 1}));
    EXPECT_EQ(queue.size(), PointerQueue::kMaxEvents);
}

// ---------------------------------------------------------------- buttons

TEST_F(UiTest, AButtonClicksOnlyWhenReleasedOverTheButtonItWentDownOn) {
    Object& canvas = makeCanvas();
    Button& button = makeButton(canvas, "Play", kCentre);
    // Lies under kOutside, so the press that starts there is held by a real widget and not by
    // empty screen.
    makeImage(canvas, "Elsewhere", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}});
    int clicks = 0;
    button.addListener([&] { ++clicks; });

    tap(kInside);
    EXPECT_EQ(clicks, 1);

    down(kInside);
    move(kOutside);
    up(kOutside);
    EXPECT_EQ(clicks, 1) << "released outside";

    down(kOutside);
    move(kInside);
    up(kInside);
    EXPECT_EQ(clicks, 1) << "went down elsewhere";

    // Leaving the button does not cancel the press; what counts is where the pointer is at the
    // release.
    down(kInside);
    move(kOutside);
    move(kInside);
    up(kInside);
    EXPECT_EQ(clicks, 2) << "left and came back before the release";

    button.interactable = false;
    tap(kInside);
    EXPECT_EQ(clicks, 2) << "not interactable";
}

TEST_F(UiTest, ALabelOnAButtonPassesThePressToTheButton) {
    Object& canvas = makeCanvas();
    Button& button = makeButton(canvas, "Play", kCentre);
    Object& label = makeRect(button.object(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // As a raycast target the label is hit first, being a child drawn over the button, so the
    // press has to climb to its parent to count.
    label.addComponent<Text>().raycastTarget = true;
    int clicks = 0;
    button.addListener([&] { ++clicks; });
    tap(kInside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ListenersCanBeRemovedInsideTheirOwnCallback) {
    Object& canvas = makeCanvas();
    Button& button = makeButton(canvas, "Play", kCentre);
    Calls heard;
    // Declared before the listener is added because the lambda captures it by reference and reads
    // the id at click time, after addListener has returned it.
    ListenerId once = 0;
    once = button.addListener([&] {
        heard.push_back("once");
        EXPECT_TRUE(button.removeListener(once));
    });
    // Also captured by reference: the second listener is registered before the one it removes
    // exists, and sees the real id once both are in place.
    ListenerId doomed = 0;
    button.addListener([&] {
        heard.push_back("second");
        button.removeListener(doomed);  // a later listener removed before its turn
    });
    doomed = button.addListener([&] { heard.push_back("doomed"); });
    EXPECT_NE(once, doomed);

    // The first click runs "once" and "second", and "second" takes "doomed" away before its turn.
    // The second click finds "second" alone and removes an id that is already gone, which must do
    // no harm.
    button.click();
    button.click();
    EXPECT_EQ(heard, (Calls{"once", "second", "second"}));
    // Removing an id a second time reports false.
    EXPECT_FALSE(button.removeListener(once));
    button.removeAllListeners();
    button.click();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(UiTest, ClickCallsTheOperationsBoundInSceneDataInOrder) {
    // The button sets just its size and leaves the rest of its rectangle at the defaults, which
    // place it under kInside.
    loadScene(R"({"objects": [
        {"name": "Logic", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 100]},
                {"type": "Image"},
                {"type": "Button", "onClick": [
                    {"target": "Logic", "call": "Probe.Ping"},
                    {"target": "Logic", "call": "Probe.Missing"},
                    {"target": "Logic", "call": "Probe.Pong"}]}]}]}]})");
    auto* button = runtime->findByPath("Canvas/Play")->getComponent<Button>();
    ASSERT_NE(button, nullptr);
    // Lists what the data names, including Probe.Missing, which Logic does not have.
    EXPECT_EQ(button->boundOperations(), (Calls{"Probe.Ping", "Probe.Missing", "Probe.Pong"}));
    button->addListener([&] { calls.push_back("code"); });
    frame();
    tap(kInside);
    // The missing operation is skipped without stopping the one after it, and the listener added
    // in code runs after those bound in data.
    EXPECT_EQ(calls, (Calls{"Logic.Ping", "Logic.Pong", "code"}));
    EXPECT_THAT(warnings, ::testing::ElementsAre("Button Canvas/Play: Logic has no operation Probe.Missing"));
}

// Arguments travel from the data to the operation and show with the call; ones that do not fit
// the operation's parameters call nothing and say so.
TEST_F(UiTest, BoundArgumentsReachTheOperationAndMisfitsAreRefused) {
    loadScene(R"({"objects": [
        {"name": "Logic", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Pick", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 100]},
                {"type": "Image"},
                {"type": "Button", "onClick": [
                    {"target": "Logic", "call": "Probe.Pick", "args": [3, true]},
                    {"target": "Logic", "call": "Probe.Say", "args": ["hi, there"]},
                    {"target": "Logic", "call": "Probe.Pick", "args": [2.5, true]},
                    {"target": "Logic", "call": "Probe.Pick", "args": [1]},
                    {"target": "Logic", "call": "Probe.Ping", "args": [1]},
                    {"target": "Logic", "call": "Probe.Pick", "args": [4000000000, false]},
                    {"target": "Logic", "call": "Probe.Ping", "args": []}]}]}]}]})");
    auto* button = runtime->findByPath("Canvas/Pick")->getComponent<Button>();
    ASSERT_NE(button, nullptr);
    // Arguments are shown in the call's text, with strings in quotes. An empty args list reads the
    // same as none at all.
    EXPECT_EQ(button->boundOperations(),
              (Calls{"Probe.Pick(3, true)", "Probe.Say(\"hi, there\")", "Probe.Pick(2.5, true)", "Probe.Pick(1)",
                     "Probe.Ping(1)", "Probe.Pick(4000000000, false)", "Probe.Ping"}));
    frame();
    tap(kInside);
    // Three of the seven calls go through. The others fail on 2.5 where a whole number is wanted,
    // on one argument too few, on an argument for an operation that takes none, and on 4000000000,
    // which is above the 2147483647 that a 32-bit int can hold.
    EXPECT_EQ(calls, (Calls{"Logic.Pick(3, loud)", "Logic.Say(hi, there)", "Logic.Ping"}));
    EXPECT_THAT(warnings, ::testing::ElementsAre("Button Canvas/Pick: Logic has no operation Probe.Pick(2.5, true)",
                                                 "Button Canvas/Pick: Logic has no operation Probe.Pick(1)",
                                                 "Button Canvas/Pick: Logic has no operation Probe.Ping(1)",
                                                 "Button Canvas/Pick: Logic has no operation Probe.Pick(4000000000, false)"));
}

TEST_F(UiTest, APressedButtonTintsItsImageWhileThePointerIsOverIt) {
    Object& canvas = makeCanvas();
    Button& button = makeButton(canvas, "Gas", kCentre);
    UiImage& image = *button.object().getComponent<UiImage>();
    // Pure red makes the multiplication visible: drawnColor is color times tint per channel, so
    // pressing gives 1 x 200/255 in red, and green and blue stay 0.
    image.color = Color::rgba8(255, 0, 0);
    frame();
    EXPECT_EQ(image.tint(), button.normalColor);

    down(kInside);
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(image.tint(), button.pressedColor);
    EXPECT_EQ(image.drawnColor(), (Color{200 / 255.0f, 0, 0, 1}));
    // The tint follows the pointer, while the press itself survives: coming back tints the button
    // again without a new down.
    move(kOutside);
    EXPECT_EQ(image.tint(), button.normalColor);
    move(kInside);
    EXPECT_EQ(image.tint(), button.pressedColor);
    up(kInside);
    EXPECT_EQ(image.tint(), button.normalColor);

    button.interactable = false;
    // interactable is assigned like a plain field, so the disabled tint is looked for after a
    // frame has run.
    frame();
    EXPECT_EQ(image.tint(), button.disabledColor);
}

TEST_F(UiTest, AHeldButtonShowsItsPressedPictureAndDropsItWhenLetGoOrHidden) {
    Object& canvas = makeCanvas();
    Button& button = makeButton(canvas, "Play", kCentre);
    button.pressedSprite = "ui/button_pressed.png";
    UiImage& image = *button.object().getComponent<UiImage>();
    image.sprite = "ui/button.png";
    Button& plain = makeButton(canvas, "Plain", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}});
    plain.object().getComponent<UiImage>()->sprite = "ui/card.png";
    // Play is created first, so its quad is item 0. With at(), an empty list throws instead of
    // being read out of bounds.
    auto drawnTexture = [&] { return std::get<UiQuad>(ui->drawList().items.at(0)).texture; };
    frame();
    EXPECT_EQ(drawnTexture(), "ui/button.png");

    down(kInside);
    frame();
    EXPECT_EQ(drawnTexture(), "ui/button_pressed.png");
    // The pressed picture is an override seen through drawnSprite; writing it into sprite would
    // lose the picture set by the scene.
    EXPECT_EQ(image.sprite, "ui/button.png") << "the scene's own picture is left alone";
    move(kOutside);
    EXPECT_EQ(image.drawnSprite(), "ui/button.png") << "slid off while held";
    move(kInside);
    EXPECT_EQ(image.drawnSprite(), "ui/button_pressed.png");
    up(kInside);
    EXPECT_EQ(image.drawnSprite(), "ui/button.png");

    down(kInside);
    // Hidden and shown again with no frame between, so the pressed picture has to go in these
    // calls and not in a later update.
    button.object().setActive(false);
    button.object().setActive(true);
    EXPECT_EQ(image.drawnSprite(), "ui/button.png") << "hidden while held";
    // Ends the pointer's press, so that the next down starts afresh on the other button.
    up(kInside);

    down({10, 10});
    EXPECT_TRUE(plain.isPressed());
    EXPECT_EQ(plain.object().getComponent<UiImage>()->drawnSprite(), "ui/card.png") << "no pressed picture given";
    up({10, 10});
}

// ---------------------------------------------------------------- slider and event trigger

TEST_F(UiTest, ASliderTakesItsValueFromWhereThePointerIsAlongIt) {
    Object& canvas = makeCanvas();
    Object& o = makeImage(canvas, "Volume", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});  // x 760..1160
    Object& fill = makeRect(o, "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& slider = o.addComponent<Slider>();
    slider.minValue = 10;
    slider.maxValue = 20;
    // The slider shows its value by moving this rectangle's right anchor, which the anchorMax
    // checks below read.
    slider.fillRect = Handle<RectTransform>(fill.getComponent<RectTransform>());
    std::vector<float> heard;
    slider.addListener([&](float v) { heard.push_back(v); });
    frame();

    // The slider is 400 wide from x 760, so 860 is 100/400 = 0.25 along and gives 10 + 0.25 x 10 =
    // 12.5.
    down({860, 540});    // a quarter along
    move({1060, 545});   // three quarters
    // Beyond the right end the value is held at maxValue. The release at the same point changes
    // nothing, so three calls are heard and not four.
    move({1300, 540});   // past the end
    up({1300, 540});
    EXPECT_THAT(heard, ::testing::ElementsAre(12.5f, 17.5f, 20.0f));
    EXPECT_FLOAT_EQ(slider.value, 20.0f);
    EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax.x, 1.0f);

    slider.wholeNumbers = true;
    // 101/400 = 0.2525 gives 12.525, rounded to 13. The fill follows the rounded value, not the
    // pointer: (13 - 10) / 10 = 0.3.
    down({861, 540});  // 12.525 rounds to 13
    up({861, 540});
    EXPECT_FLOAT_EQ(slider.value, 13.0f);
    EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax.x, 0.3f);
    slider.setValue(13.2f);  // rounds to the same value: nobody is told
    // Three calls from the drag and one for the change to 13.
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(UiTest, AnEventTriggerReportsDownDragAndUpWithPositionsAndDeltas) {
    Object& canvas = makeCanvas();
    Object& wheel = makeImage(canvas, "Wheel", kCentre);
    auto& trigger = wheel.addComponent<EventTrigger>();
    Calls heard;
    // Builds one listener per kind. heard is captured by reference and has to outlive the
    // trigger's last event, while kind is copied because it is a parameter that ends with this
    // call.
    auto record = [&](const char* kind) {
        return [&heard, kind](const PointerEventData& e) {
            heard.push_back(std::string(kind) + " " + std::to_string(int(e.position.x)) + "," +
                            std::to_string(int(e.position.y)) + " d" + std::to_string(int(e.delta.x)) + "," +
                            std::to_string(int(e.delta.y)));
        };
    };
    trigger.addListener(PointerEventType::Down, record("down"));
    trigger.addListener(PointerEventType::Drag, record("drag"));
    trigger.addListener(PointerEventType::Up, record("up"));

    down({960, 540});
    move({962, 541});  // under the drag threshold: no drag yet
    // The delta counts from the last move, not from the press: 980 - 962 = 18 and 560 - 541 = 19.
    // The small move under the threshold is therefore dropped and not added to the first drag.
    move({980, 560});
    move({1000, 600});
    up({1500, 900});   // released far outside: the up still comes to the wheel
    EXPECT_EQ(heard, (Calls{"down 960,540 d0,0", "drag 980,560 d18,19", "drag 1000,600 d20,40", "up 1500,900 d500,300"}));
}

TEST_F(UiTest, EventTriggerBindingsInDataCallPressAndReleaseOperations) {
    loadScene(R"({"objects": [
        {"name": "Car", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Gas", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 100]},
                {"type": "Image"},
                {"type": "EventTrigger",
                 "onPointerDown": [{"target": "Car", "call": "Probe.Ping"}],
                 "onPointerUp": [{"target": "Car", "call": "Probe.Pong"}]}]}]}]})");
    // Operations bound to the press are listed before those bound to the release.
    EXPECT_EQ(runtime->findByPath("Canvas/Gas")->getComponent<EventTrigger>()->boundOperations(),
              (Calls{"Probe.Ping", "Probe.Pong"}));
    down(kInside);
    EXPECT_EQ(calls, (Calls{"Car.Ping"}));
    // Unlike a button's click, the release operation runs wherever the pointer is let go;
    // otherwise sliding off the pedal would leave it held down.
    move(kOutside);
    up(kOutside);
    EXPECT_EQ(calls, (Calls{"Car.Ping", "Car.Pong"}));
}

TEST_F(UiTest, AHeldEventTriggerTintsItsImageUntilReleasedOrHidden) {
    Object& canvas = makeCanvas();
    Object& pedal = makeImage(canvas, "Gas", kCentre);
    auto& trigger = pedal.addComponent<EventTrigger>();
    trigger.pressedColor = Color::rgba8(180, 180, 180);
    UiImage& image = *pedal.getComponent<UiImage>();
    Object& wheel = makeImage(canvas, "Wheel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}});
    wheel.addComponent<EventTrigger>();  // no tint asked for
    // Set from outside the trigger, to show that a trigger with its default pressed colour does
    // not reset a tint it did not apply.
    wheel.getComponent<UiImage>()->setTint(Color::rgba8(10, 20, 30));

    down(kInside);
    EXPECT_EQ(image.tint(), trigger.pressedColor);
    move(kOutside);
    // This differs from Button, which drops its pressed tint as soon as the pointer slides off.
    EXPECT_EQ(image.tint(), trigger.pressedColor) << "a held pedal stays down off its edge";
    up(kOutside);
    EXPECT_EQ(image.tint(), Color{});

    down(kInside);
    // Once hidden, the pedal must let go of its tint by itself, since the release comes later.
    pedal.setActive(false);
    EXPECT_EQ(image.tint(), Color{}) << "hidden while held";
    pedal.setActive(true);
    up(kInside);

    down({10, 10});
    up({10, 10});
    EXPECT_EQ(wheel.getComponent<UiImage>()->tint(), Color::rgba8(10, 20, 30)) << "white leaves another tint alone";
}

TEST_F(UiTest, TwoFingersHoldTwoWidgetsAtOnce) {
    Object& canvas = makeCanvas();
    Button& gas = makeButton(canvas, "Gas", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {100, 100}});
    Button& brake = makeButton(canvas, "Brake", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {100, 100}});
    // The last argument is the pointer id. Gas is centred at 960 + 300 = 1260 and Brake at 960 -
    // 300 = 660.
    down({1260, 540}, 1);
    down({660, 540}, 2);
    EXPECT_TRUE(gas.isPressed());
    EXPECT_TRUE(brake.isPressed());
    // Lifting pointer 2 must end its own press and leave the one held by pointer 1 alone.
    up({660, 540}, 2);
    EXPECT_TRUE(gas.isPressed());
    EXPECT_FALSE(brake.isPressed());
}

// ---------------------------------------------------------------- automation

TEST_F(UiTest, ClickAtPressesAndReleasesAtTheWidgetsCentre) {
    Object& canvas = makeCanvas();
    Button& play = makeButton(canvas, "Play", kCentre);
    int clicks = 0;
    play.addListener([&] { ++clicks; });
    EXPECT_EQ(ui->clickAt(play.object()), "");
    EXPECT_EQ(clicks, 1);

    // pressAt and releaseAt are the two halves of clickAt. The widget stays held between them, and
    // a release at its centre counts as a click.
    EXPECT_EQ(ui->pressAt(play.object()), "");
    EXPECT_TRUE(play.isPressed());
    // A second press is refused rather than stacked, so the single release below is enough to let
    // go.
    EXPECT_EQ(ui->pressAt(play.object()), "Canvas/Play is already pressed");
    EXPECT_EQ(ui->releaseAt(play.object()), "");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ui->releaseAt(play.object()), "Canvas/Play is not pressed");
}

TEST_F(UiTest, ClickAtFailsOnAnInactiveCoveredOrOffScreenWidget) {
    Object& canvas = makeCanvas();
    Button& play = makeButton(canvas, "Play", kCentre);
    // Its centre is at 960 + 3000 = 3960, past the right edge of the 1920-wide screen.
    Object& far = makeButton(canvas, "Far", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {3000, 0}, {100, 100}}).object();
    // Created last and stretched over the whole canvas, so it draws over Play and takes any point
    // on it.
    Object& popup = makeImage(canvas, "Popup", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    int clicks = 0;
    play.addListener([&] { ++clicks; });

    // The press goes through hit testing like a finger's would, so a widget under a popup cannot
    // be clicked from a script either.
    EXPECT_EQ(ui->clickAt(play.object()), "Canvas/Play is covered by Canvas/Popup");
    EXPECT_EQ(ui->clickAt(far), "Canvas/Far: its centre (3960, 540) is off the screen");
    popup.setActive(false);
    play.object().setActive(false);
    EXPECT_EQ(ui->clickAt(play.object()), "Canvas/Play is inactive");
    // Play itself is switched on again in the next line, so the refusal that follows can come only
    // from its parent.
    canvas.setActive(false);
    play.object().setActive(true);
    EXPECT_EQ(ui->clickAt(play.object()), "Canvas/Play is inactive") << "its canvas is off";
    EXPECT_EQ(clicks, 0);
    canvas.setActive(true);
    // The failed attempts left nothing pressed behind: the same call works once the canvas is
    // back, and counts one click.
    EXPECT_EQ(ui->clickAt(play.object()), "");
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AWidgetDestroyedWhilePressedIsForgotten) {
    Object& canvas = makeCanvas();
    Button& play = makeButton(canvas, "Play", kCentre);
    int clicks = 0;
    play.addListener([&] { ++clicks; });
    down(kInside);
    // The frame after this lets the removal take effect while the pointer is still down. The later
    // release must then find no widget, instead of reaching for the destroyed button and its
    // listener.
    runtime->destroy(play.object());
    frame();
    up(kInside);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui->raycast(*runtime, kInside), nullptr);
}
