/*
 * Runs the desktop host through real frames with a small card template, and checks its settings
 * reader. Showing a card stops the game clock and the sound, while the card itself counts real
 * time towards its close button and, for a video, towards its end. Closing puts back the clock and
 * sound, and a video that ran to its end sends its answer through the bridge. The settings tests
 * read JSON files directly and need no card.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/host/AdvertCard.h"
#include "engine/host/DesktopAdvertHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/host/HostFixture.h"

namespace engine::testing {
namespace {

// The tests find these parts by name. The two slides share the video's five seconds: One is up
// after 1 second and Two after 3.
constexpr const char* kCard = R"({"name": "Card", "components": [{"type": "Canvas"}], "children": [
  {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "Countdown", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"name": "Progress", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"name": "Slides", "components": [{"type": "RectTransform"}], "children": [
    {"name": "One", "components": [{"type": "RectTransform"}]},
    {"name": "Two", "components": [{"type": "RectTransform"}]}]}]})";

// A key behind the card that starts the game again during a frame, as the pause menu's resume key does.
class Resumer : public Component {
public:
    // Good for one update, which clears it, so the resume happens in a single frame.
    bool armed = false;
    // Must be set before armed, because update uses it without a check.
    AudioSystem* audio = nullptr;
    void update() override {
        if (!armed) return;
        armed = false;
        runtime().time().timeScale = 1.0f;
        audio->setPaused(false);
    }
};

// Adds a desktop host with a still card, a five-second video, one answered method and one accepted
// method. The three pointers refer to objects owned through the runtime, so they end with it in
// the base TearDown.
class DesktopHostTest : public HostTest {
protected:
    DesktopAdvertHost* host = nullptr;
    AdvertBridge* bridge = nullptr;
    AudioSystem* audio = nullptr;

    void SetUp() override {
        HostTest::SetUp();
        // The card template names its components by type, so the types have to be known before a
        // call builds a card.
        registerUiTypes(runtime->types());
        AdvertCard::Register(runtime->types());
        AudioSystemDef def;
        def.device.backend = AudioBackend::Null;
        audio = &runtime->addSystem(std::make_unique<AudioSystem>(*runtime, def));
        write("card.json", kCard);
        DesktopHostSettings settings;
        // The fields are the template, the video's length, and the object and method told once it
        // is watched. A length of 0 makes a still card, which has nobody to tell.
        settings.cards["Still"] = {"card.json", 0.0f, "", ""};
        settings.cards["Video"] = {"card.json", 5.0f, "Front", "Watched"};
        settings.answers["SetThing"] = "value";
        settings.accepts.insert("Pressed");
        auto owned = std::make_unique<DesktopAdvertHost>(settings);
        host = owned.get();
        bridge = &addBridge(std::move(owned));
        answerer("Front");
    }
    Object* card() { return host->shownCard(); }
    // Needs a card that is up and has a part of this name, since both results are used unchecked.
    // After closing, test card() itself.
    Object& part(const char* name) { return *findInTree(*card(), name); }
    // Rounds to whole frames of a sixtieth: 1.9 seconds gives 114 and 0.15 gives 9. The added half
    // keeps a product just under a whole number from losing a frame.
    void seconds(float s) { frame(int(s * 60.0f + 0.5f)); }
};

TEST_F(DesktopHostTest, ACardStopsTheGameClockAndItsSoundUntilItIsClosed) {
    ASSERT_TRUE(bridge->call(*runtime, "Still", {}));
    ASSERT_NE(card(), nullptr);
    // Closing the card is what starts the clock and sound again, so a scene load must not take it
    // away first.
    EXPECT_TRUE(card()->keptAcrossLoads());
    EXPECT_EQ(runtime->time().timeScale, 0.0f);
    EXPECT_TRUE(audio->paused());
    const double gameTime = runtime->time().time;
    EXPECT_FALSE(part("Close").activeSelf());
    seconds(1.9f);
    EXPECT_FALSE(part("Close").activeSelf()) << "the way out shows after two seconds of real time";
    // 114 and 9 frames make 2.05 seconds, just past the wait.
    seconds(0.15f);
    EXPECT_TRUE(part("Close").activeSelf());
    // A resume pressed behind the card: remembered, not run.
    Resumer& resume = runtime->createObject("Keys").addComponent<Resumer>();
    resume.audio = audio;
    resume.armed = true;
    // The first frame runs the resume, and the second shows that it does not take hold late.
    frame(2);
    EXPECT_EQ(runtime->time().timeScale, 0.0f);
    EXPECT_TRUE(audio->paused());
    EXPECT_EQ(runtime->time().time, gameTime) << "no game time passed while the card was up";
    part("Close").getComponent<Button>()->click();
    // The click itself restores the clock and sound, without waiting for a frame.
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    EXPECT_FALSE(audio->paused());
    frame();
    EXPECT_EQ(card(), nullptr);
    EXPECT_TRUE(heard.empty()) << "a still card answers nothing";
}

TEST_F(DesktopHostTest, AGamePausedBeforeTheCardIsStillPausedAfterIt) {
    // Set before the card opens, so the state to put back is a stopped one. A host that set the
    // clock to 1 on closing would fail here.
    runtime->time().timeScale = 0.0f;
    audio->setPaused(true);
    ASSERT_TRUE(bridge->call(*runtime, "Still", {}));
    seconds(2.1f);
    part("Close").getComponent<Button>()->click();
    EXPECT_EQ(runtime->time().timeScale, 0.0f);
    EXPECT_TRUE(audio->paused());
}

TEST_F(DesktopHostTest, OneCardAtATime) {
    ASSERT_TRUE(bridge->call(*runtime, "Still", {}));
    Object* first = card();
    Result<> second = bridge->call(*runtime, "Video", {});
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), "a card is already shown");
    EXPECT_EQ(card(), first);
    seconds(2.1f);
    part("Close").getComponent<Button>()->click();
    // Gives the closed card a frame to go away before another is asked for.
    frame();
    Result<> again = bridge->call(*runtime, "Video", {});
    EXPECT_TRUE(again) << again.error();
}

TEST_F(DesktopHostTest, AVideoWatchedToItsEndAnswersOnceAndCloses) {
    ASSERT_TRUE(bridge->call(*runtime, "Video", {}));
    EXPECT_EQ(part("Countdown").getComponent<Text>()->text, "5");
    seconds(1.0f);
    EXPECT_TRUE(part("One").activeSelf());
    EXPECT_FALSE(part("Two").activeSelf());
    seconds(2.0f);
    EXPECT_FALSE(part("One").activeSelf());
    EXPECT_TRUE(part("Two").activeSelf());
    // The waits now add up to 4.9 of 5 seconds. The 0.1 left still counts as 1, the bar stands
    // near 0.98, and no answer has been sent.
    seconds(1.9f);
    EXPECT_EQ(part("Countdown").getComponent<Text>()->text, "1");
    EXPECT_GT(part("Progress").getComponent<UiImage>()->fillAmount, 0.97f);
    EXPECT_TRUE(heard.empty());
    // Six frames bring the video to its end, and the extra one lets the waiting answer go out.
    seconds(0.1f);
    frame();
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"Front.Watched()"}));
    seconds(10.0f);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(DesktopHostTest, AVideoClosedEarlyAnswersNothing) {
    ASSERT_TRUE(bridge->call(*runtime, "Video", {}));
    // Past the two seconds that bring the close button, but short of the video's five.
    seconds(4.0f);
    part("Close").getComponent<Button>()->click();
    // Runs well beyond the video's end, so a countdown that outlived its card would be noticed.
    seconds(10.0f);
    EXPECT_EQ(card(), nullptr);
    EXPECT_TRUE(heard.empty());
}

TEST_F(DesktopHostTest, SettingsAnswerTheObjectAndMethodTheCallNames) {
    // The first two arguments name who takes the answer. The text comes from the settings, value,
    // and not from the third argument.
    ASSERT_TRUE(bridge->call(*runtime, "SetThing", {"Front", "Watched", "test value"}));
    EXPECT_TRUE(heard.empty());
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"Front.Watched(value)"}));
    Result<> short_ = bridge->call(*runtime, "SetThing", {"Front"});
    ASSERT_FALSE(short_);
    EXPECT_EQ(short_.error(), "SetThing needs the object and the method that take the answer");
    EXPECT_TRUE(bridge->call(*runtime, "Pressed", {}));
    Result<> unknown = bridge->call(*runtime, "Elsewhere", {});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "the desktop host has no method Elsewhere");
    EXPECT_EQ(card(), nullptr);
}

TEST_F(DesktopHostTest, AMissingCardTemplateIsRefusedAndShowsNothing) {
    // The template was there during set-up, so the failure shows that the call itself needs the
    // file. The clock must not stay stopped for a card that never appeared.
    std::filesystem::remove(content / "card.json");
    EXPECT_FALSE(bridge->call(*runtime, "Still", {}));
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(runtime->time().timeScale, 1.0f);
}

struct SettingsCase {
    const char* document;
    // Looked for anywhere in the message, so the words around it may change.
    const char* errorPart;
};

TEST_F(HostTest, DesktopSettingsSayWhatIsWrongWithThem) {
    // Each row is meant to meet one particular rule. The 600-second video has a complete watched
    // entry, so the missing-watched error cannot come before the 60-second limit.
    const SettingsCase cases[] = {
        {"[]", "must be a JSON object"},
        {R"({"asksConsent": 1})", "\"asksConsent\" must be true or false"},
        {R"({"closeAfterSeconds": -1})", "\"closeAfterSeconds\" must be a number of seconds from 0 to 60"},
        {R"({"cards": {"A": {}}})", "card A: needs \"template\""},
        {R"({"cards": {"A": {"template": ""}}})", "card A: \"template\" must be a non-empty text"},
        {R"({"cards": {"A": {"template": "t.json", "videoSeconds": 5}}})", "card A: a video needs \"watched\""},
        {R"({"cards": {"A": {"template": "t.json", "videoSeconds": 600, "watched": {"object": "F", "method": "W"}}}})",
         "card A: \"videoSeconds\" must be a number of seconds from 0 to 60"},
        {R"({"cards": {"A": {"template": "t.json", "watched": {"object": "F"}}}})", "card A: \"watched\" needs \"method\""},
        {R"({"answers": {"SetEmail": 7}})", "the answer to SetEmail must be a text"},
        {R"({"accepts": "Policy"})", "\"accepts\" must be a list of method names"},
        {"{", "not JSON"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.document);
        write("host.json", c.document);
        Result<DesktopHostSettings> read = readDesktopHostSettings(content / "host.json");
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().find(c.errorPart), std::string::npos) << read.error();
    }
    EXPECT_FALSE(readDesktopHostSettings(content / "missing.json"));

    write("host.json", R"(// comments are allowed
        {"asksConsent": false, "closeAfterSeconds": 3,
         "cards": {"V": {"template": "t.json", "videoSeconds": 5, "watched": {"object": "F", "method": "W"}}},
         "answers": {"SetEmail": "help"}, "accepts": ["Policy"]})");
    Result<DesktopHostSettings> read = readDesktopHostSettings(content / "host.json");
    ASSERT_TRUE(read) << read.error();
    EXPECT_FALSE(read->asksConsent);
    EXPECT_EQ(read->closeAfterSeconds, 3.0f);
    EXPECT_EQ(read->cards.at("V").videoSeconds, 5.0f);
    // The nested watched entry is read into plain fields of the card.
    EXPECT_EQ(read->cards.at("V").watchedMethod, "W");
    EXPECT_EQ(read->answers.at("SetEmail"), "help");
    EXPECT_TRUE(read->accepts.contains("Policy"));
}

TEST_F(HostTest, TheGamesOwnDesktopSettingsRead) {
    // Reads the game's real content, so a renamed placement or a moved template fails here.
    Result<DesktopHostSettings> read = readDesktopHostSettings(std::filesystem::path(PARKLINE_CONTENT_DIR) / "adverts/desktop_host.json");
    ASSERT_TRUE(read) << read.error();
    for (const char* placement : {"GetCoinsVideo", "AutoAD45", "ButtonOnClickAD", "GameCompleteAD"}) {
        ASSERT_TRUE(read->cards.contains(placement)) << placement;
        // Template paths are relative to the content folder. The assertion before this keeps at()
        // from throwing on a missing card.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PARKLINE_CONTENT_DIR) / read->cards.at(placement).templatePath));
    }
    EXPECT_EQ(read->cards.at("GetCoinsVideo").videoSeconds, 5.0f);
    EXPECT_EQ(read->cards.at("GetCoinsVideo").watchedObject, "ADManager");
    EXPECT_EQ(read->cards.at("GetCoinsVideo").watchedMethod, "Video_CallBack");
    EXPECT_EQ(read->closeAfterSeconds, 2.0f);
}

}  // namespace
}  // namespace engine::testing
