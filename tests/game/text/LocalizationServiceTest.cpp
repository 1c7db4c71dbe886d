/*
 * Runs the text service inside a real engine runtime, against small tables written to a temporary
 * folder and a settings store opened in that same folder. A test first sets the locale or the
 * stored language, then builds the runtime and asks for the instance, because that first lookup
 * settles the starting language. The service keeps static state for the run, so the fixture begins
 * a new run both before and after each test. Later checks cover switching, falling back to
 * English, destruction, and the static functions that read table files directly.
 */
#include "game/text/LocalizationService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/text/DeviceLanguage.h"
#include "engine/prefs/SettingsStore.h"
#include "game/text/StringExtension.h"
#include "game/text/TextModule.h"
#include "tests/support/TestFolder.h"

namespace game {
namespace {

class LocalizationServiceTest : public ::testing::Test {
protected:
    // BeginRun comes first because a service destroyed in an earlier test would otherwise leave
    // Instance returning null here. The folder must exist before the tables are written, and both
    // tables before a test builds the runtime.
    void SetUp() override {
        LocalizationService::BeginRun();
        std::filesystem::create_directories(content / "Localization");
        // The text for "lines" holds a backslash and an n, not a line break. The Turkish table has
        // no such key, so only English can answer it.
        writeTable("English", "Key,Text\ncrashed,You crashed!\ntimeIsUp,Time is up!\nlines,One\\nTwo\n");
        writeTable("Turkish", "Key,Text\ncrashed,Kaza yaptın!\ntimeIsUp,Süre doldu!\n");
        log.setQuiet(true);
        store = engine::SettingsStore::open(content / "settings.db", log);
    }
    // The runtime holds a plain pointer to the store, so it must go first. BeginRun comes last, so
    // that nothing the service leaves behind as it dies reaches the next test.
    void TearDown() override {
        runtime.reset();
        store.reset();
        LocalizationService::BeginRun();
    }
    // Binary mode writes the line ends exactly as given. The stream is a temporary that closes at
    // the end of the statement, so the table is complete on disk when this returns.
    void writeTable(const std::string& language, const std::string& text) {
        std::ofstream(content / "Localization" / (language + ".csv"), std::ios::binary) << text;
    }
    // Gives a bare runtime with no types registered and nothing provided. Tests that must leave
    // out the store or the locale start from here instead of from start().
    std::unique_ptr<engine::Runtime> makeRuntime(const std::filesystem::path& contentDir) {
        engine::RuntimeConfig config;
        config.contentDir = contentDir;
        return std::make_unique<engine::Runtime>(config, log);
    }
    // The type is registered and the store and locale are provided before any lookup, so the
    // service finds them when it is created. Both are passed as pointers to fixture members; a
    // test may still change them until it asks for the instance.
    engine::Runtime& start() {
        runtime = makeRuntime(content);
        LocalizationService::Register(runtime->types());
        runtime->provide(store.get());
        runtime->provide(&locale);
        return *runtime;
    }

    // Order matters in these members: content is initialized from folder, and destruction runs
    // backwards, so the runtime goes before the store, locale and log that it refers to.
    testsupport::TestFolder folder;
    std::filesystem::path content = folder.path();
    engine::Log log;
    std::unique_ptr<engine::SettingsStore> store;
    LocaleEnvironment locale;
    std::unique_ptr<engine::Runtime> runtime;
};

// Here tr_TR.UTF-8 becomes "Turkish", which is loaded and also written to the store. The second
// Instance call must return the same pointer, and the single root shows that no second object was
// made.
TEST_F(LocalizationServiceTest, FirstLookupCreatesAKeptServiceInTheDeviceLanguage) {
    locale.lang = "tr_TR.UTF-8";
    engine::Runtime& rt = start();
    LocalizationService* service = LocalizationService::Instance(rt);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->object().name, "LocalizationService");
    EXPECT_TRUE(service->object().keptAcrossLoads());
    EXPECT_EQ(LocalizationService::Instance(rt), service);
    EXPECT_EQ(service->Localization(), "Turkish");
    EXPECT_EQ(LocalizationService::LocalizationFilePath(), "Localization/Turkish");
    EXPECT_EQ(service->GetTextByKey("crashed"), "Kaza yaptın!");
    EXPECT_EQ(store->getString("localization"), "Turkish");
    EXPECT_EQ(rt.roots().size(), 1u);
}

// The device says Turkish and the store says English, so the English text can only come from the
// store.
TEST_F(LocalizationServiceTest, StoredLanguageWinsOverTheDevice) {
    locale.lang = "tr_TR.UTF-8";
    store->setString("localization", "English");
    LocalizationService* service = LocalizationService::Instance(start());
    EXPECT_EQ(service->GetTextByKey("crashed"), "You crashed!");
}

// The two answers differ on purpose: de_DE gives "German", which has no table, so English is
// shown, yet the store keeps "German" as the language asked for.
TEST_F(LocalizationServiceTest, DeviceLanguageWithoutTableStartsInEnglishAndIsRemembered) {
    locale.lcAll = "de_DE.UTF-8";
    LocalizationService* service = LocalizationService::Instance(start());
    EXPECT_EQ(service->Localization(), "English");
    EXPECT_EQ(service->GetTextByKey("crashed"), "You crashed!");
    EXPECT_EQ(store->getString("localization"), "German");
}

// With nothing provided, the service starts in English, and a switch still loads its table
// although there is nowhere to remember it.
TEST_F(LocalizationServiceTest, WorksWithoutAStoreOrLocale) {
    runtime = makeRuntime(content);
    LocalizationService::Register(runtime->types());
    LocalizationService* service = LocalizationService::Instance(*runtime);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->Localization(), "English");
    service->SetLocalizationProperty("Turkish");
    EXPECT_EQ(service->GetTextByKey("crashed"), "Kaza yaptın!");
}

// The function passed in stands for the environment: it answers LANG and returns null for any
// other name, so the test does not depend on the machine's own locale.
TEST_F(LocalizationServiceTest, ModuleRegistrationGivesTheServiceTheDesktopLocale) {
    runtime = makeRuntime(content);
    RegisterTextModule(*runtime, [](const char* name) -> const char* {
        return std::string_view(name) == "LANG" ? "tr_TR.UTF-8" : nullptr;
    });
    ASSERT_NE(runtime->types().find("LocalizationService"), nullptr);
    LocalizationService* service = LocalizationService::Instance(*runtime);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetTextByKey("crashed"), "Kaza yaptın!");
    // Bound by name, as a scene's button would be.
    EXPECT_TRUE(runtime->callOperation(*service, "LoadDefault"));
    EXPECT_EQ(service->GetTextByKey("crashed"), "You crashed!");
}

// The handler looks up a text while it is being called, so what it records proves that the new
// table is already in place when subscribers hear of the change.
TEST_F(LocalizationServiceTest, SwitchNotifiesSubscribersAndFallsBack) {
    LocalizationService* service = LocalizationService::Instance(start());
    std::vector<std::string> seen;
    const auto token = service->OnChangeLocalization.add([&] { seen.push_back(service->GetTextByKey("crashed")); });
    service->SetLocalizationProperty("Turkish");
    EXPECT_EQ(seen, (std::vector<std::string>{"Kaza yaptın!"}));
    seen.clear();
    service->SetLocalizationProperty("ChineseTraditional");
    // The fallback to English notifies once on its own, then once for the request.
    EXPECT_EQ(seen, (std::vector<std::string>{"You crashed!", "You crashed!"}));
    EXPECT_EQ(service->Localization(), "English");
    EXPECT_EQ(store->getString("localization"), "ChineseTraditional");
    // After removal, the switch back to the default must leave the list empty.
    service->OnChangeLocalization.remove(token);
    seen.clear();
    service->LoadDefault();
    EXPECT_TRUE(seen.empty());
}

// The file is removed before the service exists, so there is no earlier table to fall back on. An
// empty key has its own marker and is not reported as missing.
TEST_F(LocalizationServiceTest, MissingEnglishTableShowsEveryKeyAsMissing) {
    std::filesystem::remove(content / "Localization" / "English.csv");
    LocalizationService* service = LocalizationService::Instance(start());
    EXPECT_EQ(service->GetTextByKey("crashed"), "[ERROR KEY crashed]");
    EXPECT_EQ(service->GetTextByKey(""), "[EMPTY]");
    EXPECT_TRUE(service->GetLocalizations().empty());
}

// The component is added before the first lookup. Instance must return that one, and the root
// count stays at one because no object of its own is created.
TEST_F(LocalizationServiceTest, ServiceAlreadyInTheSceneIsAdopted) {
    engine::Runtime& rt = start();
    engine::Object& holder = rt.createObject("Texts");
    auto& placed = holder.addComponent<LocalizationService>();
    EXPECT_EQ(LocalizationService::Instance(rt), &placed);
    EXPECT_EQ(rt.roots().size(), 1u);
}

// A frame is run after destroy so that the removal has happened before it is checked. From then on
// Instance returns null instead of creating a replacement, and Translate answers with the
// missing-key marker. Only a new run lifts this.
TEST_F(LocalizationServiceTest, DestroyedServiceStaysGoneForTheRun) {
    engine::Runtime& rt = start();
    LocalizationService* service = LocalizationService::Instance(rt);
    rt.destroy(service->object());
    rt.frame(1.0f / 60.0f);
    EXPECT_FALSE(LocalizationService::IsLive());
    EXPECT_EQ(LocalizationService::Instance(rt), nullptr);
    EXPECT_EQ(StringExtension::Translate(rt, "crashed"), "[ERROR KEY crashed]");
    LocalizationService::BeginRun();
    EXPECT_NE(LocalizationService::Instance(rt), nullptr);
}

// The end of a service must clear the static state only if it is the registered one; otherwise
// destroying the stray would make the next lookup return null.
TEST_F(LocalizationServiceTest, StraySecondServiceDoesNotEndTheRegisteredOne) {
    engine::Runtime& rt = start();
    LocalizationService* service = LocalizationService::Instance(rt);
    engine::Object& stray = rt.createObject("Stray");
    stray.addComponent<LocalizationService>();
    rt.destroy(stray);
    rt.frame(1.0f / 60.0f);
    EXPECT_TRUE(LocalizationService::IsLive());
    EXPECT_EQ(LocalizationService::Instance(rt), service);
}

// The static functions read the file of the current language from disk, while the service goes on
// using the table it loaded. So the rewritten file yields only "buy" and the service still lists
// the two old keys. Once the file is gone, the static read returns nothing.
TEST_F(LocalizationServiceTest, ToolsReadTheCurrentTableAfresh) {
    LocalizationService* service = LocalizationService::Instance(start());
    service->SetLocalizationProperty("Turkish");
    writeTable("Turkish", "Key,Text\nbuy,Satın al\n");
    const auto keys = LocalizationService::GetLocalizationKeys(content, log);
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(*keys, (std::vector<std::string>{"buy"}));
    EXPECT_EQ(service->GetLocalizations(), (std::vector<std::string>{"crashed", "timeIsUp"}));
    std::filesystem::remove(content / "Localization" / "Turkish.csv");
    EXPECT_FALSE(LocalizationService::GetLocalizationKeyValue(content, log).has_value());
}

// The English table is 66 bytes long, so it passes a limit of 1024 and fails one of 8. Exactly one
// warning is expected, which also shows that the successful read logged nothing.
TEST_F(LocalizationServiceTest, ResourcesOverTheLimitAreNotRead) {
    std::vector<std::string> warnings;
    log.setCapture([&](engine::LogLevel, std::string_view line) { warnings.emplace_back(line); });
    const std::string path = "Localization/English";
    EXPECT_TRUE(LocalizationService::LoadResource(content, path, log, {.maxBytes = 1024}).has_value());
    EXPECT_FALSE(LocalizationService::LoadResource(content, path, log, {.maxBytes = 8}).has_value());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Text table Localization/English is larger than 8 bytes; not read");
    EXPECT_FALSE(LocalizationService::LoadResource(content, "Localization/Klingon", log).has_value());
    EXPECT_FALSE(LocalizationService::LoadResource(content, "Localization", log).has_value());
}

// A real file is placed just outside the table folder, so "../outside" would find something if it
// were followed. The same name coming from the store must end in English, not in the outside text.
TEST_F(LocalizationServiceTest, StoredNamesCannotLeaveTheTableFolder) {
    std::ofstream(content / "outside.csv") << "Key,Text\ncrashed,outside\n";
    for (const char* name : {"../outside", "/../outside", "..", "a/../../outside", "a\\b", ""}) {
        EXPECT_FALSE(LocalizationService::LoadResource(content, std::string("Localization/") + name, log).has_value())
            << name;
    }
    store->setString("localization", "../outside");
    LocalizationService* service = LocalizationService::Instance(start());
    EXPECT_EQ(service->Localization(), "English");
    EXPECT_EQ(service->GetTextByKey("crashed"), "You crashed!");
}

// Translate returns the text as stored, and the line break appears only after ParceNewLine, so a
// label that needs two lines must call both.
TEST_F(LocalizationServiceTest, TranslateKeepsBackslashNAndParceNewLineBreaks) {
    engine::Runtime& rt = start();
    EXPECT_EQ(StringExtension::Translate(rt, "lines"), "One\\nTwo");
    EXPECT_EQ(StringExtension::ParceNewLine(StringExtension::Translate(rt, "lines")), "One\nTwo");
    EXPECT_EQ(StringExtension::ParceNewLine(""), "");
}

// Uses the real content folder, so changing the "redLight" text in either shipped table means
// changing it here too.
TEST_F(LocalizationServiceTest, ShippedTablesLoadThroughTheService) {
    runtime = makeRuntime(PARKLINE_CONTENT_DIR);
    LocalizationService::Register(runtime->types());
    store->setString("localization", "Turkish");
    runtime->provide(store.get());
    LocalizationService* service = LocalizationService::Instance(*runtime);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetTextByKey("redLight"), "Kırmızı ışıkta geçtin!");
    service->LoadDefault();
    EXPECT_EQ(service->GetTextByKey("redLight"), "You ran a red light!");
}

}  // namespace
}  // namespace game
