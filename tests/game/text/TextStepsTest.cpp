/*
 * Runs the script steps that print a text and switch the language against a real runtime, with two
 * CSV tables and a settings database in a test folder. Each step goes through two stages, reading
 * its arguments and then running, and the helper marks an error with the stage it came from. The
 * fixture builds the store before the runtime that uses it and takes them down in the opposite
 * order.
 */
#include "game/text/TextSteps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/prefs/SettingsStore.h"
#include "game/text/LocalizationService.h"
#include "game/text/TextModule.h"
#include "tests/support/TestFolder.h"

namespace game {
namespace {

// The `text` and `language` steps as a script reads and runs them, over two small tables.
class TextStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(content / "Localization");
        // The first row is the column header, so each table holds a single text.
        std::ofstream(content / "Localization" / "English.csv", std::ios::binary) << "Key,Text\ncrashed,You crashed!\n";
        std::ofstream(content / "Localization" / "Turkish.csv", std::ios::binary) << "Key,Text\ncrashed,Kaza yaptın!\n";
        log.setQuiet(true);
        store = engine::SettingsStore::open(content / "settings.db", log);
        engine::RuntimeConfig config;
        config.contentDir = content;
        runtime = std::make_unique<engine::Runtime>(config, log);
        // The runtime gets a bare pointer; the fixture keeps ownership of the store.
        runtime->provide(store.get());
        RegisterTextModule(*runtime, [](const char*) -> const char* { return nullptr; });
    }
    void TearDown() override {
        // The runtime goes first because it was handed a pointer to the store. BeginRun is static
        // and comes last, so the next test does not start from this one's service state.
        runtime.reset();
        store.reset();
        LocalizationService::BeginRun();
    }

    // Reads one step's arguments and, when they are good, runs it: its lines, or why it failed.
    struct Ran {
        // Empty means success; otherwise it starts with "read: " for refused arguments or "ran: "
        // for a step that failed while running.
        std::string error;
        std::vector<std::string> lines;
    };
    // The arguments are all that follows the step's name, including the leading space, as the
    // cases below pass them.
    Ran run(const std::string& step, std::string_view arguments) {
        const engine::StepParser* parser = runtime->automation().step(step);
        if (!parser) return {"no step " + step, {}};
        engine::Result<engine::StepRun> made = (*parser)(arguments);
        if (!made) return {"read: " + made.error(), {}};
        Ran ran;
        // The step is called just once, so one that needed more calls would fail the Done check
        // below. Ordered JSON keeps its fields in insertion order, which lets the tests compare
        // whole lines as strings.
        engine::Result<engine::StepProgress> progress =
            made.value()(0.0, [&](const nlohmann::ordered_json& line) { ran.lines.push_back(line.dump()); });
        if (!progress) ran.error = "ran: " + progress.error();
        else EXPECT_EQ(progress.value(), engine::StepProgress::Done) << step << arguments;
        return ran;
    }

    testsupport::TestFolder folder;
    // Initialised from folder, so it must stay declared after it.
    std::filesystem::path content = folder.path();
    engine::Log log;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(TextStepsTest, TextPrintsTheKeyAndItsTextInTheCurrentLanguage) {
    struct Case {
        const char* arguments;
        std::string error;
        std::vector<std::string> lines;
    };
    // Outer spaces and a pair of quotes are dropped, but inner spaces belong to the key. A missing
    // key is no error: the step succeeds and prints the marker text.
    const Case cases[] = {
        {" crashed", "", {R"({"key":"crashed","text":"You crashed!"})"}},
        {" \"crashed\" ", "", {R"({"key":"crashed","text":"You crashed!"})"}},
        {" no such key", "", {R"({"key":"no such key","text":"[ERROR KEY no such key]"})"}},
        {"", "read: text needs a text key", {}},
        {"   ", "read: text needs a text key", {}},
        {" \"crashed", "read: unterminated quoted text", {}},
    };
    for (const Case& c : cases) {
        Ran ran = run("text", c.arguments);
        EXPECT_EQ(ran.error, c.error) << c.arguments;
        EXPECT_EQ(ran.lines, c.lines) << c.arguments;
    }
}

TEST_F(TextStepsTest, LanguageSwitchesAndIsRememberedOrSaysWhatIsShown) {
    EXPECT_EQ(run("language", " Turkish").error, "");
    EXPECT_EQ(run("text", " crashed").lines, std::vector<std::string>{R"({"key":"crashed","text":"Kaza yaptın!"})"});
    EXPECT_EQ(store->getString("localization"), "Turkish");

    // Any name passes the reading stage; whether it has a table is found out only on running.
    // Turkish was current until here, yet the message reports English as shown.
    EXPECT_EQ(run("language", " Klingon").error, "ran: language: no text table for Klingon; English is shown");
    EXPECT_EQ(run("language", "").error, "read: language needs a language name");
}

}  // namespace
}  // namespace game
