/*
 * Plays the menu scene as a player would, pressing buttons by their object path, and checks what
 * follows: where panels stand, which objects are active, which clip was set and which records were
 * saved. Most tests begin with startMenu, since the panels and the singletons behind `instance`
 * come with the scene. A press starts a slide that takes simulated time, so tests call seconds
 * before reading a final position or expecting a departed panel to be inactive. Checks placed
 * before that wait pin down what happens at the press itself. The layout tests repeat the position
 * checks in pixels at two screen shapes.
 */
#include <gtest/gtest.h>

#include "engine/core/AppControl.h"
#include "engine/core/FrameSettings.h"
#include "engine/io/LinkOpener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "game/shared/LinkFromWeb.h"
#include "game/garage/Garage.h"
#include "game/menu/MainMenu.h"
#include "game/shared/SoundManager.h"
#include "game/shared/UIManager.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

// Adds panel lookup and two rectangle checks to the game fixture. MenuLayout derives from it as
// well, so a change here reaches the parameterised tests too.
class MainMenuTest : public GameTest {
protected:
    // The name is a path below Canvas/Panels, so "Garage/Colors" reaches a row inside the garage
    // panel. The result is dereferenced at once, so the path has to name an object that carries a
    // RectTransform.
    engine::RectTransform& panel(const std::string& name) {
        return *object("Canvas/Panels/" + name).getComponent<engine::RectTransform>();
    }
    // Inside the screen, with every corner.
    bool onScreen(const engine::RectTransform& r, glm::vec2 screen) {
        // Half a pixel of slack absorbs rounding in the canvas scaling: on a 1920 wide screen a
        // right edge at 1920.4 still counts as inside, one at 1921 does not.
        engine::Rect box = r.screenRect();
        return box.min.x >= -0.5f && box.min.y >= -0.5f && box.max.x <= screen.x + 0.5f && box.max.y <= screen.y + 0.5f;
    }
    // Looks at x alone, because panels wait to the left or right. It is not the opposite of
    // onScreen: a box straddling a side edge fails both checks, so a panel stopped halfway
    // satisfies neither.
    bool offScreen(const engine::RectTransform& r, glm::vec2 screen) {
        engine::Rect box = r.screenRect();
        return box.max.x <= 0.5f || box.min.x >= screen.x - 0.5f;
    }
};

// The two panels move as a pair: the main panel leaves to -1000 while the play panel comes in from
// the right to 0, and Back reverses both.
TEST_F(MainMenuTest, PlayOpensTheModeChoiceAndBackReturnsToTheMainPanel) {
    startMenu();
    engine::AudioSource& sound = *object("Managers").getComponent<engine::AudioSource>();
    click("Canvas/Panels/Main/Play");
    // These four hold straight after the press, before the slide has been given its time: the
    // current panel, the sound, the hidden showroom and the activated play panel do not wait for
    // the movement to end.
    EXPECT_EQ(MainMenu::instance->currentMenu.get(), &panel("Play"));
    EXPECT_EQ(sound.clipName(), "button_click");
    EXPECT_FALSE(object("Showroom").activeSelf());
    EXPECT_TRUE(panel("Play").object().activeSelf());
    // The main panel is expected to be inactive only after this wait, since a panel that is
    // leaving has to stay active to be seen sliding out.
    seconds(0.55f);
    EXPECT_FLOAT_EQ(panel("Play").anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(panel("Main").anchoredPosition.x, -1000.0f);
    EXPECT_FALSE(panel("Main").object().activeSelf());

    click("Canvas/Panels/Play/Modes/Back");
    seconds(0.55f);
    EXPECT_TRUE(object("Showroom").activeSelf());
    EXPECT_FLOAT_EQ(panel("Main").anchoredPosition.x, 0.0f);
    EXPECT_TRUE(panel("Main").object().activeSelf());
    EXPECT_FLOAT_EQ(panel("Play").anchoredPosition.x, 1000.0f);
    EXPECT_FALSE(panel("Play").object().activeSelf());
    // currentMenu keeps the panel it last opened; leaving the play panel saves nothing.
    EXPECT_EQ(MainMenu::instance->currentMenu.get(), &panel("Play"));
    EXPECT_FALSE(saved->hasGameData());
}

// Back first puts the selected car back on show, so that is the car whose record it writes.
TEST_F(MainMenuTest, BackFromTheGarageSavesTheSelectedCarAndThePlayerRecord) {
    startMenu();
    click("Canvas/Panels/Main/Garage");
    seconds(0.8f);
    EXPECT_TRUE(object("Showroom").activeSelf());
    // NextCar only browses: carIndex goes to 1 but car 0 stays the selected one. The assertion
    // makes sure there is something for Back to undo, otherwise the index check after it would
    // pass without proving anything.
    click("Canvas/Panels/Garage/NextCar");
    ASSERT_EQ(Garage::instance->carIndex, 1);
    click("Canvas/Panels/Garage/Back");
    EXPECT_EQ(Garage::instance->carIndex, 0);
    EXPECT_TRUE(saved->hasGameData());
    EXPECT_TRUE(saved->hasCarData(0));
    // Car 1 was on show when Back was pressed, so a record for it would mean the save ran before
    // the selected car was put back.
    EXPECT_FALSE(saved->hasCarData(1));
}

// Back depends on where the store was opened from. From the garage it returns to the garage, so
// the main panel must still be inactive at the end, and a player record exists, unlike after the
// trip from the main panel tested further down.
TEST_F(MainMenuTest, BackFromTheStoreOpenedFromTheGarageOnlyTakesTheStoreAway) {
    startMenu();
    click("Canvas/Panels/Main/Garage");
    seconds(0.8f);
    MainMenu::instance->GoToStore();
    seconds(0.6f);
    EXPECT_FALSE(panel("Garage").object().activeSelf());
    EXPECT_FLOAT_EQ(panel("Store").anchoredPosition.x, 0.0f);
    MainMenu::instance->Back();
    // The garage is active again and isInStore cleared at once, while the store is still on its
    // way out; its own deactivation is checked only after the wait.
    EXPECT_TRUE(panel("Garage").object().activeSelf());
    EXPECT_FALSE(MainMenu::instance->isInStore);
    seconds(0.6f);
    EXPECT_FALSE(panel("Store").object().activeSelf());
    EXPECT_FALSE(panel("Main").object().activeSelf());
    EXPECT_TRUE(saved->hasGameData());
}

// A second press one frame after the first: the slide still running on a panel must not finish
// later and undo the press that followed it.
TEST_F(MainMenuTest, APanelOpenedOrClosedAgainAFrameLaterEndsWhereTheSecondPressSentIt) {
    startMenu();
    MainMenu& menu = *MainMenu::instance;
    menu.Options();
    seconds(0.6f);
    menu.Back();  // the options panel slides out and would be deactivated on arrival
    frame();
    menu.Options();
    // Longer than the slides need, so that a leftover finish from the interrupted one would have
    // had time to switch the options panel off again.
    seconds(1.0f);
    EXPECT_TRUE(panel("Options").object().activeSelf());
    EXPECT_FLOAT_EQ(panel("Options").anchoredPosition.x, 0.0f);
    EXPECT_FALSE(panel("Main").object().activeSelf());
    EXPECT_FLOAT_EQ(panel("Main").anchoredPosition.x, -1000.0f);

    menu.Back();
    seconds(0.6f);
    // The same race for the panel on the other side: here the main panel is the one leaving, and
    // its late deactivation would leave the menu without its main panel.
    menu.Info();  // the main panel slides out to the left...
    frame();
    menu.Back();  // ...and is called straight back
    seconds(1.0f);
    EXPECT_TRUE(panel("Main").object().activeSelf());
    EXPECT_FLOAT_EQ(panel("Main").anchoredPosition.x, 0.0f);
    EXPECT_FALSE(panel("Info").object().activeSelf());
    EXPECT_FLOAT_EQ(panel("Info").anchoredPosition.x, 1000.0f);
}

// The camera turns to the garage and back; the store opened from the garage leaves it turned.
TEST_F(MainMenuTest, TheCameraTurnsIntoTheGarageAndStaysTurnedOverTheStoreOpenedFromIt) {
    startMenu();
    // Turns the forward axis (0, 0, 1) by the camera's rotation and takes the angle of x against
    // z. At -15 degrees forward is about (-0.26, 0, 0.97), and atan2(-0.26, 0.97) gives -15 again,
    // so a negative yaw is a turn towards negative x.
    auto yaw = [this] {
        const glm::vec3 forward = object("Main Camera").transform().localRotation * glm::vec3(0.0f, 0.0f, 1.0f);
        return glm::degrees(std::atan2(forward.x, forward.z));
    };
    click("Canvas/Panels/Main/Garage");
    seconds(0.8f);
    EXPECT_NEAR(yaw(), -15.0f, 0.01f);
    MainMenu::instance->GoToStore();
    seconds(0.6f);
    EXPECT_FALSE(object("Showroom").activeSelf());
    click("Canvas/Panels/Store/Back");
    EXPECT_TRUE(object("Showroom").activeSelf());
    EXPECT_TRUE(panel("Garage").object().activeSelf());
    // As long as the wait that lets the camera turn back to 0 below, so a turn wrongly started by
    // leaving the store would show here.
    seconds(1.1f);
    EXPECT_NEAR(yaw(), -15.0f, 0.01f) << "only the store went";
    click("Canvas/Panels/Garage/Back");
    seconds(1.1f);
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);
}

// Whether a row leaves with the garage depends on its active flag, not on its position.
TEST_F(MainMenuTest, BackFromTheGarageTakesOnlyTheOpenRowsAlong) {
    startMenu();
    click("Canvas/Panels/Main/Garage");
    seconds(0.8f);
    // The paint row open, the rim row closed.
    panel("Garage/Rims").object().setActive(false);
    panel("Garage/Colors").object().setActive(true);
    // Both rows are put at 0 by hand so that they differ only in being active. After Back the open
    // one must have gone to 1000 and the closed one must still be at 0.
    panel("Garage/Colors").anchoredPosition.x = 0.0f;
    panel("Garage/Rims").anchoredPosition.x = 0.0f;
    click("Canvas/Panels/Garage/Back");
    seconds(0.6f);
    EXPECT_FALSE(panel("Garage").object().activeSelf());
    EXPECT_FLOAT_EQ(panel("Garage").anchoredPosition.x, 1000.0f);
    EXPECT_FALSE(panel("Garage/Colors").object().activeSelf());
    EXPECT_FLOAT_EQ(panel("Garage/Colors").anchoredPosition.x, 1000.0f);
    EXPECT_FLOAT_EQ(panel("Garage/Rims").anchoredPosition.x, 0.0f) << "a closed row stays where it is";
    EXPECT_FLOAT_EQ(panel("Garage/Upgrades").anchoredPosition.x, 1000.0f);
}

// The counterpart of the store opened from the garage: here Back leads to the main panel, and no
// player record is written on the way.
TEST_F(MainMenuTest, TheStoreFromTheMainPanelLeavesToTheRightAndSavesNothing) {
    startMenu();
    click("Canvas/Panels/Main/Store");
    seconds(0.6f);
    EXPECT_FALSE(object("Showroom").activeSelf());
    click("Canvas/Panels/Store/Back");
    seconds(0.6f);
    EXPECT_FALSE(panel("Store").object().activeSelf());
    EXPECT_FLOAT_EQ(panel("Store").anchoredPosition.x, 1000.0f);
    EXPECT_TRUE(panel("Main").object().activeSelf());
    EXPECT_FALSE(saved->hasGameData());
}

// Panels rest at 0 and wait at ±1000; in the menu's frame that has to be fully on and fully
// off screen at both shapes of screen.
class MenuLayout : public MainMenuTest, public ::testing::WithParamInterface<glm::vec2> {};

// Walks from the main panel to the mode choice to the level list, checking at each stop that what
// is in use lies fully inside the screen and that what waits or has left lies outside it.
TEST_P(MenuLayout, PanelsRestOnScreenAndWaitOffScreen) {
    const glm::vec2 screen = GetParam();
    startMenu(screen);
    for (const char* button : {"Play", "Garage", "Options", "Store", "Gifts", "Info"})
        EXPECT_TRUE(onScreen(*object(std::string("Canvas/Panels/Main/") + button).getComponent<engine::RectTransform>(), screen)) << button;
    EXPECT_TRUE(onScreen(*object("Canvas/CoinBar").getComponent<engine::RectTransform>(), screen));
    EXPECT_TRUE(offScreen(panel("Play"), screen));

    click("Canvas/Panels/Main/Play");
    seconds(0.55f);
    // The return type is spelled out because a lambda with a deduced one would return a
    // RectTransform by value instead of a reference to the one in the scene.
    auto rectOf = [this](const std::string& path) -> engine::RectTransform& {
        return *object(path).getComponent<engine::RectTransform>();
    };
    for (const char* mode : {"Career", "Checkpoint", "Drift", "Free", "Back"})
        EXPECT_TRUE(onScreen(rectOf(std::string("Canvas/Panels/Play/Modes/") + mode), screen)) << mode;
    // The play panel is now at rest, yet the level list inside it must still be off screen until
    // Career is pressed.
    EXPECT_TRUE(offScreen(rectOf("Canvas/Panels/Play/CareerList/Levels"), screen));

    click("Canvas/Panels/Play/Modes/Career");
    seconds(0.55f);
    EXPECT_TRUE(onScreen(rectOf("Canvas/Panels/Play/CareerList/Levels"), screen));
    EXPECT_TRUE(onScreen(rectOf("Canvas/Panels/Play/CareerList/Back"), screen));
    for (const char* mode : {"Career", "Checkpoint", "Drift", "Free", "Back"})
        EXPECT_TRUE(offScreen(rectOf(std::string("Canvas/Panels/Play/Modes/") + mode), screen)) << mode;
}

// Both screens are 1080 high, so only the width changes the shape. The name depends on index 0
// alone: a third size would also be called fourByThree, and GoogleTest needs unique names, so
// extend the lambda along with the list.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout, ::testing::Values(glm::vec2(1920, 1080), glm::vec2(1440, 1080)),
                         [](const auto& info) { return info.index == 0 ? "wide" : "fourByThree"; });

TEST_F(MainMenuTest, PurchaseAndPaintShareOneClipAndEachOperationHasItsOwn) {
    startMenu();
    SoundManager& sounds = *SoundManager::instance;
    engine::AudioSource& source = *object("Managers").getComponent<engine::AudioSource>();
    struct Case {
        void (SoundManager::*play)();
        const char* clip;
    };
    const Case cases[] = {{&SoundManager::PlayButtonSound, "button_click"},
                          {&SoundManager::PlaySlideSound, "panel_slide"},
                          {&SoundManager::PlayRimSound, "rim_change"},
                          {&SoundManager::PlayPaintSound, "paint_spray"},
                          {&SoundManager::PlayPurchaseSound, "paint_spray"}};
    for (const Case& c : cases) {
        // Paint and purchase run one after the other and expect the same clip. Without this reset
        // the purchase case would pass even if its method did nothing.
        source.setClip("");
        (sounds.*c.play)();
        EXPECT_EQ(source.clipName(), c.clip);
    }
}

// No frame runs between addComponent and the alive check, so the duplicate has to destroy its
// object while it is being added. The registered instance must stay the first one.
TEST_F(MainMenuTest, ASecondSoundManagerOrMainMenuDestroysItsOwnObject) {
    startMenu();
    SoundManager* firstSounds = SoundManager::instance.get();
    MainMenu* firstMenu = MainMenu::instance.get();
    engine::Object& extra = runtime->createObject("Extra");
    extra.addComponent<SoundManager>();
    EXPECT_FALSE(extra.alive());
    engine::Object& another = runtime->createObject("Another");
    another.addComponent<MainMenu>();
    EXPECT_FALSE(another.alive());
    EXPECT_EQ(SoundManager::instance.get(), firstSounds);
    EXPECT_EQ(MainMenu::instance.get(), firstMenu);
}

TEST_F(MainMenuTest, EscapeAsksBeforeQuittingAgainAndAgainUnlessAPurchaseIsBeingConfirmed) {
    struct Case {
        const char* name;
        bool quitOpen, confirming;
        bool quitShownAfter, sounds;
    };
    // The second row shows that Escape does not toggle: with the question already open it stays
    // open and the button sounds again. In the third row the purchase question blocks both the
    // pop-up and the sound.
    const Case cases[] = {
        {"nothing open", false, false, true, true},
        {"the question already open", true, false, true, true},
        {"a purchase being confirmed", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the fixture by hand so that each row starts from a fresh menu, without the
        // pop-ups left open by the row before.
        TearDown();
        SetUp();
        startMenu();
        auto* input = runtime->service<engine::Input>();
        engine::AudioSource& sound = *object("Managers").getComponent<engine::AudioSource>();
        object("Canvas/QuitPopUp").setActive(c.quitOpen);
        object("Canvas/BuyPopUp").setActive(c.confirming);
        frame();
        sound.setClip("");
        input->pressKey("Escape");
        frame();
        input->releaseKey("Escape");
        frame();
        EXPECT_EQ(object("Canvas/QuitPopUp").activeSelf(), c.quitShownAfter);
        EXPECT_EQ(sound.clipName(), c.sounds ? "button_click" : "");
    }
    click("Canvas/BuyPopUp/Box/No");  // unbound until the garage asks a question
    // The last row's menu is still running with the purchase question open. Its No button did
    // nothing, so the test closes the pop-up itself before trying the quit question.
    object("Canvas/BuyPopUp").setActive(false);
    object("Canvas/QuitPopUp").setActive(true);
    frame();
    click("Canvas/QuitPopUp/Box/No");
    EXPECT_FALSE(object("Canvas/QuitPopUp").activeSelf());
}

TEST_F(MainMenuTest, TheMenuSwitchesVsyncOffAndItsDialogButtonsSoundButThePurchaseMessage) {
    // Builds the runtime itself instead of calling startMenu, because both services have to be
    // provided before scene 0 loads for the menu to find them as it starts.
    makeRuntime();
    engine::FrameSettings frames;
    engine::AppControl control;
    runtime->provide(&frames);
    runtime->provide(&control);
    ASSERT_TRUE(runtime->loadSceneNow(0));
    frame();
    EXPECT_EQ(frames.vSyncCount, 0);
    engine::AudioSource& sound = *object("Managers").getComponent<engine::AudioSource>();
    struct Case {
        const char* popUp;
        const char* button;
        bool sounds;
    };
    for (const Case& c : {Case{"PurchasedPopUp", "Ok", false}, Case{"QuitPopUp", "No", true}}) {
        SCOPED_TRACE(c.popUp);
        object(std::string("Canvas/") + c.popUp).setActive(true);
        frame();
        sound.setClip("");
        click(std::string("Canvas/") + c.popUp + "/Box/" + c.button);
        EXPECT_FALSE(object(std::string("Canvas/") + c.popUp).activeSelf());
        EXPECT_EQ(sound.clipName(), c.sounds ? "button_click" : "");
    }
    // Guards the check on Yes: the No pressed in the loop must not have asked to quit already.
    EXPECT_FALSE(control.quitRequested());
    object("Canvas/QuitPopUp").setActive(true);
    frame();
    sound.setClip("");
    click("Canvas/QuitPopUp/Box/Yes");
    EXPECT_TRUE(control.quitRequested());
    EXPECT_EQ(sound.clipName(), "button_click");
}

// The link buttons hand the link set's addresses to the platform; an address that is not a
// web page never reaches it.
TEST_F(MainMenuTest, LinkButtonsOpenTheLinkSetsPagesAndRefuseAnythingElse) {
    startMenu();
    std::vector<std::string> opened;
    // Stands in for the platform by recording the address, so no browser opens and the order of
    // the presses can be compared.
    engine::LinkOpener links(log, [&](const std::string& address) {
        opened.push_back(address);
        return std::string();
    });
    runtime->provide(&links);
    // The addresses are static and outlive a test. BeginRun puts the defaults back, here before
    // one is overwritten and again at the end so that the file address does not reach the next
    // test.
    LinkFromWeb::BeginRun();
    LinkFromWeb::privacyPolicy = "file:///etc/passwd";
    click("Canvas/Panels/Main/Info");
    seconds(0.6f);
    for (const char* button : {"Facebook", "Youtube", "Instagram", "PrivacyPolicy"}) click(std::string("Canvas/Panels/Info/About/") + button);
    // Four presses but three addresses, in the order pressed; the fourth shows up only as the
    // single warning.
    EXPECT_EQ(opened, (std::vector<std::string>{LinkFromWeb::kDefaultFacebook, LinkFromWeb::kDefaultYoutube,
                                                LinkFromWeb::kDefaultInstagram}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "link: refused \"file:///etc/passwd\": not an http or https address");
    LinkFromWeb::BeginRun();
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Differs from the sound manager and the main menu, whose duplicates take their object with them.
// The frame gives the new component time to start, so a destruction at that point would be
// noticed.
TEST_F(MainMenuTest, ASecondUIManagerStaysButIsNotRegistered) {
    startMenu();
    UIManager* first = UIManager::instance.get();
    engine::Object& extra = runtime->createObject("ExtraUi");
    extra.addComponent<UIManager>();
    frame();
    EXPECT_TRUE(extra.alive());
    EXPECT_EQ(UIManager::instance.get(), first);
}

}  // namespace
}  // namespace game::testing
