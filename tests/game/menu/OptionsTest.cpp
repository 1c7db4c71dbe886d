/*
 * Tests the options panel from three sides at once: the fields of the Options component, the
 * values kept in the store, and what the player notices in labels, slider, sound and listener
 * volume. A test that needs earlier settings writes them to the store before opening the menu,
 * because they are read as it starts. After that the tests call the component's own methods and
 * compare all sides, since a cursor, its stored value and the selected option can differ.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenu.h"
#include "game/menu/Options.h"
#include "game/text/LocalizationService.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

// The menu with its options panel opened, as the player opens it.
class OptionsTest : public GameTest {
protected:
    // Both pointers stay null until openOptions has run, and sounded uses the second without
    // checking it.
    Options* options = nullptr;
    engine::AudioSource* sound = nullptr;

    void openOptions() {
        startMenu();
        sound = object("Managers").getComponent<engine::AudioSource>();
        click("Canvas/Panels/Main/Options");
        seconds(0.6f);
        options = object("Canvas/Panels/Options").getComponent<Options>();
        // A failed ASSERT_ returns from this helper only, and it needs the helper to return void.
        ASSERT_NE(options, nullptr);
    }
    std::string label(const std::string& row) {
        return object("Canvas/Panels/Options/Rows/" + row + "/Value/Text").getComponent<engine::Text>()->text;
    }
    // Looks the key up in the language active at the time of the call, so its result changes after
    // a language switch.
    std::string textOf(const char* key) { return LocalizationService::Instance(*runtime)->GetTextByKey(key); }
    float listenerVolume() { return runtime->service<engine::AudioSystem>()->listenerVolume(); }
    float slider() { return object("Canvas/Panels/Options/Rows/Sound/Volume").getComponent<engine::Slider>()->value; }
    // Whether an operation played the button sound.
    template <class F>
    bool sounded(F&& operation) {
        // Drops the clip left by an earlier press, so that only this operation can make the answer
        // true.
        sound->setClip("");
        operation();
        return sound->clipName() == "button_click";
    }
};

TEST_F(OptionsTest, AFirstStartStoresTurkishAndTheDefaultsAndShowsThem) {
    openOptions();
    // The fallback of -1 separates a missing key from a stored 0: for control and camera view, 0
    // is the very default being checked.
    EXPECT_EQ(store->getInt("language", -1), 1);
    EXPECT_EQ(store->getInt("control", -1), 0);
    EXPECT_EQ(store->getInt("cameraView", -1), 0);
    EXPECT_FALSE(store->has("sound")) << "the volume is stored only once it changes";
    EXPECT_EQ(LocalizationService::_localization, "Turkish");
    EXPECT_EQ(label("Control"), "Direksiyon");
    EXPECT_EQ(label("Language"), "Türkçe");
    EXPECT_EQ(label("Camera"), "Arka kamera");
    EXPECT_FLOAT_EQ(options->soundVolume, 0.5f);
    EXPECT_FLOAT_EQ(slider(), 0.5f);
    EXPECT_FLOAT_EQ(listenerVolume(), 0.5f);
}

TEST_F(OptionsTest, CursorsWrapAndAnOutOfRangeStoredValueIsKeptButNeverSelected) {
    store->setInt("control", 7);
    store->setInt("language", 0);
    store->setInt("cameraView", 2);
    openOptions();
    EXPECT_EQ(options->control, Options::Control::Steering) << "7 selects nothing";
    EXPECT_EQ(store->getInt("control"), 7);
    EXPECT_EQ(label("Control"), "Steering wheel") << "written from Steering all the same";
    EXPECT_EQ(label("Language"), "English");
    EXPECT_EQ(label("Camera"), "Front view");

    // Cursor and stored value are separate columns because they can part. In the first row the
    // cursor steps from 7 to 6, which is still no option, so the store keeps 7.
    struct Case {
        std::function<void(Options&)> press;
        std::function<int(const Options&)> cursor;
        int expectedCursor;
        const char* key;
        int stored;
    };
    const auto control = [](const Options& o) { return o.controlIndex; };
    const auto language = [](const Options& o) { return o.languageIndex; };
    const auto camera = [](const Options& o) { return o.cameraViewIndex; };
    // In order: each press starts from where the one before left the cursors.
    const Case cases[] = {
        {&Options::PreviousControl, control, 6, "control", 7},  // ignored, still sounds
        {&Options::NextControl, control, 0, "control", 0},      // 7 past the end: 0
        {&Options::PreviousControl, control, 2, "control", 2},
        {&Options::PreviousLanguage, language, 1, "language", 1},
        {&Options::NextLanguage, language, 0, "language", 0},
        {&Options::NextCameraView, camera, 0, "cameraView", 0},
        {&Options::PreviousCameraView, camera, 2, "cameraView", 2},
        {&Options::PreviousCameraView, camera, 1, "cameraView", 1},
    };
    // The later rows wrap at both ends: control goes from 0 back to 2, language from 0 back to 1,
    // and camera from 2 on to 0 and back again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " to " + std::to_string(c.expectedCursor));
        EXPECT_TRUE(sounded([&] { c.press(*options); }));
        EXPECT_EQ(c.cursor(*options), c.expectedCursor);
        EXPECT_EQ(store->getInt(c.key), c.stored);
    }
    EXPECT_EQ(options->control, Options::Control::Arrow);
    EXPECT_EQ(label("Control"), "Arrows");
    EXPECT_EQ(options->cameraView, Options::CameraView::DriverView);
    EXPECT_EQ(label("Camera"), "Driver view");
}

TEST_F(OptionsTest, ChangingTheLanguageRewritesTheOptionLabelsAndEveryKeyBoundText) {
    store->setInt("language", 0);
    openOptions();
    // Held as a reference, so the later comparison with "Ayarlar" reads the same text component
    // after the switch without looking it up again.
    const auto& title = object("Canvas/Panels/Options/Title").getComponent<engine::Text>()->text;
    EXPECT_EQ(title, "Options");
    options->NextLanguage();
    EXPECT_EQ(options->language, Options::Language::Turkish);
    EXPECT_EQ(LocalizationService::_localization, "Turkish");
    // Compared with the service and then with the literal word: the first ties the label to its
    // key, the second shows that the key gives Turkish.
    EXPECT_EQ(label("Control"), textOf("steering"));
    EXPECT_EQ(label("Control"), "Direksiyon");
    EXPECT_EQ(label("Language"), "Türkçe");
    EXPECT_EQ(label("Camera"), "Arka kamera");
    EXPECT_EQ(title, "Ayarlar");
}

// The step is the float nearest 0.1, added in float arithmetic: ten steps down from full end
// just above silence instead of on it, so eleven places in all, and a limit does nothing.
TEST_F(OptionsTest, TheVolumeStepsTenTimesEachWayAndDoesNothingAtItsLimits) {
    openOptions();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sounded([&] { options->SoundUp(); }));
    // EXPECT_FLOAT_EQ would accept a value one float step above 1 as equal to 1, so two bounds are
    // used to show on which side it lies.
    EXPECT_GT(options->soundVolume, 1.0f) << "0.5 plus five steps comes out a hair above 1";
    EXPECT_LT(options->soundVolume, 1.000001f);
    EXPECT_FALSE(sounded([&] { options->SoundUp(); }));

    for (int i = 0; i < 10; ++i) EXPECT_TRUE(sounded([&] { options->SoundDown(); })) << "step " << i;
    const float silence = options->soundVolume;
    EXPECT_GT(silence, 0.0f);
    EXPECT_LT(silence, 1e-6f);
    EXPECT_FLOAT_EQ(store->getFloat("sound"), silence);
    EXPECT_FLOAT_EQ(listenerVolume(), silence);
    // The eleventh press down is refused although the volume is still slightly above 0. The exact
    // comparison after it shows that the value did not move at all.
    EXPECT_FALSE(sounded([&] { options->SoundDown(); }));
    EXPECT_EQ(options->soundVolume, silence);

    for (int i = 0; i < 10; ++i) options->SoundUp();
    EXPECT_GT(options->soundVolume, 1.0f);
    EXPECT_LT(options->soundVolume, 1.000001f);
    EXPECT_FLOAT_EQ(slider(), 1.0f) << "the bar tops out at full";
}

TEST_F(OptionsTest, TheStoredVolumeHoldsFromTheMenuStartBeforeTheOptionsAreOpened) {
    store->setFloat("sound", 0.2f);
    startMenu();
    // With the panel confirmed closed, the 0.2 on the listener cannot come from opening it.
    EXPECT_FALSE(object("Canvas/Panels/Options").activeSelf());
    EXPECT_FLOAT_EQ(listenerVolume(), 0.2f);
}

}  // namespace
}  // namespace game::testing
