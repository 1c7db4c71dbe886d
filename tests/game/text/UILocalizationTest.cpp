/*
 * Checks that label components write the text for their key into whichever text widget shares
 * their object, and write it again when the language changes. Labels get their first text during a
 * frame, so the tests set keys, run a frame and then read the widget. After that a language change
 * reaches them at once through the localization service's notification, which they must leave when
 * destroyed and must do without if the service goes first.
 */
#include "game/text/UILocalization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/text/LocalizationService.h"
#include "game/text/TextModule.h"
#include "tests/support/TestFolder.h"

namespace game {
namespace {

// Stand-ins for the UI's text widgets: all a label needs is a registered "text" field.
struct FakeUiText : engine::Component {
    std::string text;
    // Counts calls of the registered setter, so a test can tell that nothing was written even
    // where the text would have been the same.
    int writes = 0;
};
struct FakeMeshText : engine::Component {
    std::string text;
};
struct FakeRichText : engine::Component {
    std::string text;
};

class UILocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables must exist before the text module is registered below. In the English one,
        // twoLines holds a backslash and an n, not a real line break, which would end the CSV row.
        std::filesystem::create_directories(content / "Localization");
        std::ofstream(content / "Localization" / "English.csv")
            << "Key,Text\ncrashed,You crashed!\ntimeIsUp,Time is up!\ntwoLines,Park here\\nand stop\n";
        std::ofstream(content / "Localization" / "Turkish.csv") << "Key,Text\ncrashed,Kaza yaptın!\ntimeIsUp,Süre doldu!\n";
        log.setQuiet(true);
        // Quiet logging still reaches this capture, and warnings and worse are kept for the tests
        // to count. It holds this, so the fixture must outlive its use.
        log.setCapture([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
        });
        engine::RuntimeConfig config;
        config.contentDir = content;
        runtime = std::make_unique<engine::Runtime>(config, log);
        RegisterTextModule(*runtime, [](const char*) -> const char* { return nullptr; });
        // The names given here, not the C++ type names, are what scene data uses to ask for a
        // component. This widget has a getter and setter instead of a plain field so that writes
        // can be counted.
        runtime->types()
            .component<FakeUiText>("Text")
            .property<std::string>(
                "text", [](const FakeUiText& t) { return t.text; },
                [](FakeUiText& t, const std::string& value) {
                    t.text = value;
                    ++t.writes;
                });
        runtime->types().component<FakeMeshText>("TextMesh").field("text", &FakeMeshText::text);
        runtime->types().component<FakeRichText>("RichTextUI").field("text", &FakeRichText::text);
        warnings.clear();  // a test content folder has no scene list
    }
    void TearDown() override {
        runtime.reset();
        // The service's static state outlasts the runtime, so it is reset here to keep a chosen
        // language or a dead service from reaching the next test.
        LocalizationService::BeginRun();
    }
    // Adds the label first and fills in its key afterwards, so a frame must follow before its text
    // can be expected. The template parameter lets the composite label share this helper.
    template <class Label = UILocalization>
    Label& label(engine::Object& object, std::string key) {
        Label& l = object.addComponent<Label>();
        l.Key = std::move(key);
        return l;
    }
    void frame() { runtime->frame(1.0f / 60.0f); }

    testsupport::TestFolder folder;
    std::filesystem::path content = folder.path();
    engine::Log log;
    std::vector<std::string> warnings;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(UILocalizationTest, LabelShowsItsKeyAndFollowsLanguageChanges) {
    engine::Object& object = runtime->createObject("Reason");
    auto& text = object.addComponent<FakeUiText>();
    label(object, "crashed");
    frame();
    EXPECT_EQ(text.text, "You crashed!");
    // No frame follows: the change itself must rewrite the label.
    LocalizationService::Instance(*runtime)->SetLocalizationProperty("Turkish");
    EXPECT_EQ(text.text, "Kaza yaptın!");
}

TEST_F(UILocalizationTest, TextTargetIsTheFirstKindFound) {
    engine::Object& both = runtime->createObject("Both");
    // The mesh text is added first on purpose: the UI text must still win, so the kind decides and
    // not the order of the components.
    auto& mesh = both.addComponent<FakeMeshText>();
    auto& ui = both.addComponent<FakeUiText>();
    engine::Object& meshOnly = runtime->createObject("Mesh");
    auto& meshAlone = meshOnly.addComponent<FakeMeshText>();
    engine::Object& rich = runtime->createObject("Rich");
    auto& richText = rich.addComponent<FakeRichText>();
    engine::Object& none = runtime->createObject("None");

    EXPECT_EQ(TextObject::FromObject(both).textType, TextType::UiText);
    EXPECT_EQ(TextObject::FromObject(meshOnly).textType, TextType::MeshText);
    EXPECT_EQ(TextObject::FromObject(rich).textType, TextType::RichText);
    const TextObject nothing = TextObject::FromObject(none);
    EXPECT_EQ(nothing.textType, TextType::None);
    // With no widget found, writing does nothing and reading gives an empty string, so callers
    // need no check of their own.
    nothing.SetText("ignored");
    EXPECT_EQ(nothing.GetText(), "");

    label(both, "crashed");
    label(meshOnly, "timeIsUp");
    label(rich, "crashed");
    label(none, "crashed");
    frame();
    EXPECT_EQ(ui.text, "You crashed!");
    // Only the chosen widget is written; the second one on the same object stays empty.
    EXPECT_EQ(mesh.text, "");
    EXPECT_EQ(meshAlone.text, "Time is up!");
    EXPECT_EQ(richText.text, "You crashed!");
    EXPECT_EQ(TextObject::FromObject(meshOnly).GetText(), "Time is up!");
}

TEST_F(UILocalizationTest, BackslashNShowsTwoLinesAndMissingKeysShowTheKey) {
    engine::Object& hint = runtime->createObject("Hint");
    auto& hintText = hint.addComponent<FakeUiText>();
    label(hint, "twoLines");
    engine::Object& missing = runtime->createObject("Missing");
    auto& missingText = missing.addComponent<FakeUiText>();
    label(missing, "noSuchKey");
    engine::Object& empty = runtime->createObject("Empty");
    auto& emptyText = empty.addComponent<FakeUiText>();
    label(empty, "");
    frame();
    EXPECT_EQ(hintText.text, "Park here\nand stop");
    // The service returns the text as the table has it; turning backslash-n into a break happens
    // on the label's side.
    EXPECT_EQ(LocalizationService::Instance(*runtime)->GetTextByKey("twoLines"), "Park here\\nand stop");
    EXPECT_EQ(missingText.text, "[ERROR KEY noSuchKey]");
    EXPECT_EQ(emptyText.text, "[EMPTY]");
}

TEST_F(UILocalizationTest, CompositeLabelFillsPlaceholdersInTheirOrder) {
    engine::Object& object = runtime->createObject("Both");
    auto& text = object.addComponent<FakeUiText>();
    // For this label Key is the format itself, not a key to look up. {1} takes the text of
    // Keys[1], timeIsUp, and {0} that of Keys[0], crashed, so the output runs in the opposite
    // order to the list.
    auto& composite = label<UILocalizationKeys>(object, "{1} - {0}");
    composite.Keys = {"crashed", "timeIsUp"};
    frame();
    EXPECT_EQ(text.text, "Time is up! - You crashed!");
    LocalizationService::Instance(*runtime)->SetLocalizationProperty("Turkish");
    EXPECT_EQ(text.text, "Süre doldu! - Kaza yaptın!");

    // A format its keys cannot fill leaves the label as it was.
    composite.Key = "{0} {2}";
    // Two keys fill only {0} and {1}, so {2} makes the whole format fail. Comparing the write
    // count proves that the widget was not touched at all.
    const int writes = text.writes;
    composite.Localize();
    EXPECT_EQ(text.writes, writes);
    // Stops the test here if the count is wrong, since the next line indexes the list. The warning
    // has to name the object so that the faulty label can be found.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Both"), std::string::npos);
}

TEST_F(UILocalizationTest, CreateLocalKeysSizesKeysToThePlaceholders) {
    engine::Object& object = runtime->createObject("Keys");
    auto& composite = label<UILocalizationKeys>(object, "{0}: {1} ({0})");
    composite.Keys = {"crashed"};
    // Called by its name here, which also proves that the operation is registered; further down it
    // is called directly.
    EXPECT_TRUE(runtime->callOperation(composite, "CreateLocalKeys"));
    // {0} appears twice but counts once, so two keys are needed: the existing one is kept and an
    // empty one is added.
    EXPECT_EQ(composite.Keys, (std::vector<std::string>{"crashed", ""}));
    // A format with no placeholders needs no keys, so the list shrinks to nothing.
    composite.Key = "none";
    composite.CreateLocalKeys();
    EXPECT_TRUE(composite.Keys.empty());
}

TEST_F(UILocalizationTest, DestroyedLabelsLeaveTheNotification) {
    engine::Object& object = runtime->createObject("Reason");
    object.addComponent<FakeUiText>();
    label(object, "crashed");
    frame();
    LocalizationService* service = LocalizationService::Instance(*runtime);
    EXPECT_EQ(service->OnChangeLocalization.size(), 1u);
    runtime->destroy(object);
    // A frame runs between the destruction and the count, so the label has had its chance to
    // unsubscribe.
    frame();
    EXPECT_EQ(service->OnChangeLocalization.size(), 0u);
    service->SetLocalizationProperty("Turkish");  // reaches no one, and nothing breaks
}

TEST_F(UILocalizationTest, LabelsOutlivingTheServiceNeitherRefreshNorUnsubscribe) {
    engine::Object& object = runtime->createObject("Reason");
    auto& text = object.addComponent<FakeUiText>();
    auto& bound = label(object, "crashed");
    frame();
    // Destroys the object that carries the service, leaving the label alive with nothing to ask
    // for texts.
    runtime->destroy(LocalizationService::Instance(*runtime)->object());
    frame();
    EXPECT_FALSE(LocalizationService::IsLive());
    // A marker that Localize would overwrite if it still produced any text, even an error one.
    text.text = "unchanged";
    bound.Localize();
    EXPECT_EQ(text.text, "unchanged");
    // The label is torn down with no service left to unsubscribe from, and this must pass quietly.
    runtime->destroy(object);
    frame();
}

TEST_F(UILocalizationTest, LabelsLoadFromSceneData) {
    std::filesystem::create_directories(content / "scenes");
    // The field names in the JSON are those the components register, and Keys loads as a list
    // whose order matches the placeholder numbers.
    std::ofstream(content / "scenes" / "menu.json") << R"({"objects": [
        {"name": "Title", "components": [{"type": "Text"}, {"type": "UILocalization", "Key": "crashed"}]},
        {"name": "Pair", "components": [{"type": "Text"},
            {"type": "UILocalizationKeys", "Key": "{0} / {1}", "Keys": ["crashed", "timeIsUp"]}]}]})";
    const auto loaded = runtime->loadSceneFile(content / "scenes" / "menu.json", 0);
    ASSERT_TRUE(loaded) << loaded.error();
    frame();
    EXPECT_EQ(runtime->findByPath("Title")->getComponent<FakeUiText>()->text, "You crashed!");
    EXPECT_EQ(runtime->findByPath("Pair")->getComponent<FakeUiText>()->text, "You crashed! / Time is up!");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace game
