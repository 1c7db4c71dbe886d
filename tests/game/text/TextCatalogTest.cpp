/*
 * Checks the language switching of TextCatalog without files or an engine runtime. The catalog
 * reaches the outside through three callbacks, which the fixture answers from a map and records in
 * lists, so a test can compare the exact order of loading, storing and notifying. The tests then
 * cover the fallback to English and what happens to tables that are damaged, repaired or too
 * large.
 */
#include "game/text/TextCatalog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

// Tables held in memory and a record of every store and notification, in order.
class TextCatalogTest : public ::testing::Test {
protected:
    // Log lines are captured so that tests can compare their level and wording. The Turkish table
    // lacks "timeIsUp" on purpose, to show that a missing text is not taken from English.
    TextCatalogTest() {
        log.setQuiet(true);
        log.setCapture([this](engine::LogLevel level, std::string_view line) {
            logged.push_back({level, std::string(line)});
        });
        resources["Localization/English"] = "Key,Text\ncrashed,You crashed!\ntimeIsUp,Time is up!\n";
        resources["Localization/Turkish"] = "Key,Text\ncrashed,Kaza yaptın!\n";
    }

    // The callbacks use the fixture's members at the time of each call, so a test may change
    // resources after making the catalog. No value means there is no table, while an empty string
    // is a table that exists and is damaged.
    TextCatalog makeCatalog() {
        return TextCatalog(
            {
                .loadResource = [this](std::string_view path) -> std::optional<std::string> {
                    // Recorded before the lookup, so paths without a table are listed too.
                    requested.emplace_back(path);
                    const auto found = resources.find(std::string(path));
                    if (found == resources.end()) return std::nullopt;
                    return found->second;
                },
                .storeLocalization = [this](std::string_view name) { events.push_back("store " + std::string(name)); },
                .changed = [this] { events.push_back("changed"); },
            },
            log);
    }

    engine::Log log;
    std::vector<std::pair<engine::LogLevel, std::string>> logged;
    std::map<std::string, std::string> resources;
    std::vector<std::string> requested;
    std::vector<std::string> events;
};

// The language is stored before subscribers are told, so a handler that reads the setting sees the
// new one.
TEST_F(TextCatalogTest, SwitchLoadsStoresThenNotifies) {
    TextCatalog catalog = makeCatalog();
    catalog.setLocalization("Turkish");
    EXPECT_EQ(catalog.localization(), "Turkish");
    EXPECT_EQ(catalog.localizationFilePath(), "Localization/Turkish");
    EXPECT_EQ(catalog.getTextByKey("crashed"), "Kaza yaptın!");
    // The Turkish table replaces the English one whole: no mixing of languages.
    EXPECT_EQ(catalog.getTextByKey("timeIsUp"), "[ERROR KEY timeIsUp]");
    EXPECT_EQ(events, (std::vector<std::string>{"store Turkish", "changed"}));
}

// The fallback is a full switch of its own: German has no table, so English is loaded, stored and
// announced first, and only then is "German" stored and announced. The catalog therefore reports
// English while the stored name is German.
TEST_F(TextCatalogTest, LanguageWithoutTableFallsBackToEnglishButRemembersTheRequest) {
    TextCatalog catalog = makeCatalog();
    catalog.setLocalization("Turkish");
    events.clear();
    catalog.setLocalization("German");
    EXPECT_EQ(catalog.localization(), "English");
    EXPECT_EQ(catalog.getTextByKey("crashed"), "You crashed!");
    EXPECT_EQ(events, (std::vector<std::string>{"store English", "changed", "store German", "changed"}));
    EXPECT_EQ(catalog.keys(), (std::vector<std::string>{"crashed", "timeIsUp"}));
}

TEST_F(TextCatalogTest, MissingEnglishLeavesEveryKeyMissing) {
    resources.erase("Localization/English");
    TextCatalog catalog = makeCatalog();
    // Turkish is loaded first to show that a failed English load empties the table instead of
    // leaving the Turkish texts in place.
    catalog.setLocalization("Turkish");
    catalog.setLocalization("English");
    EXPECT_EQ(catalog.getTextByKey("crashed"), "[ERROR KEY crashed]");
    EXPECT_EQ(catalog.getTextByKey(""), "[EMPTY]");
    events.clear();
    catalog.setLocalization("German");  // no table for either: one English attempt, no loop
    EXPECT_EQ(catalog.localization(), "English");
    EXPECT_TRUE(catalog.table().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"store English", "changed", "store German", "changed"}));
}

// Starting asks for the same table twice, and both requests are expected here. Dropping one of
// them would change this list.
TEST_F(TextCatalogTest, StartReadsThePreferredTableAgain) {
    TextCatalog catalog = makeCatalog();
    catalog.start("Turkish");
    EXPECT_EQ(catalog.getTextByKey("crashed"), "Kaza yaptın!");
    EXPECT_EQ(requested, (std::vector<std::string>{"Localization/Turkish", "Localization/Turkish"}));
}

// "A" is the text of "crashed"; "B" is an extra cell and "C" comes from a repeated row, which
// makes two equal lines. Such repeats are logged as errors but do not cause the table to be
// refused.
TEST_F(TextCatalogTest, LogsEveryIgnoredCellWithTheKey) {
    resources["Localization/English"] = "Key,Text\ncrashed,A,B\ncrashed,C\nbuy,Buy\n";
    TextCatalog catalog = makeCatalog();
    catalog.loadDefault();
    EXPECT_EQ(catalog.getTextByKey("crashed"), "A");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], std::make_pair(engine::LogLevel::Error, std::string("Key crashed already exist")));
    EXPECT_EQ(logged[1], std::make_pair(engine::LogLevel::Error, std::string("Key crashed already exist")));
}

// A table whose layout is broken is refused with one error line, and the language falls back
// as if it had no table; a broken English table leaves the keys missing, visibly.
TEST_F(TextCatalogTest, TablesWithABrokenLayoutAreRefusedWithALine) {
    // The NUL is added as a separate character because a C string literal turned into std::string
    // would stop at it.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"a NUL byte", std::string("Key,Text\ncrashed,Kaza") + '\0' + " yaptin\n"},
        {"an unbalanced quote", "Key,Text\ncrashed,\"Kaza yaptin\n"},
        {"one column", "Key\ncrashed\n"},
    };
    for (const auto& [name, text] : cases) {
        resources["Localization/Turkish"] = text;
        logged.clear();
        // A new catalog in each round keeps the table loaded in the round before from answering
        // the lookup.
        TextCatalog catalog = makeCatalog();
        catalog.setLocalization("Turkish");
        EXPECT_EQ(catalog.localization(), "English") << name;
        EXPECT_EQ(catalog.getTextByKey("crashed"), "You crashed!") << name;
        ASSERT_FALSE(logged.empty()) << name;
        EXPECT_EQ(logged[0].first, engine::LogLevel::Error) << name;
        EXPECT_NE(logged[0].second.find("Localization/Turkish is damaged"), std::string::npos) << logged[0].second;
    }
    // Turkish is still broken from the last round, but loadDefault goes straight to English, which
    // now has an unclosed quote and nothing to fall back on.
    resources["Localization/English"] = "Key,Text\ncrashed,\"You crashed!\n";
    TextCatalog catalog = makeCatalog();
    catalog.loadDefault();
    EXPECT_EQ(catalog.getTextByKey("crashed"), "[ERROR KEY crashed]");
}

// Bad encoding and excess size are treated differently. The single byte FD is not valid UTF-8, so
// it becomes one U+FFFD with a warning and the table is still used.
TEST_F(TextCatalogTest, DamagedTablesAreRepairedOrRefused) {
    resources["Localization/Turkish"] = "Key,Text\ncrashed,Kaza yapt\xFDn!\n";  // written as Latin-5
    TextCatalog catalog = makeCatalog();
    catalog.setLocalization("Turkish");
    EXPECT_EQ(catalog.getTextByKey("crashed"), "Kaza yapt\xEF\xBF\xBDn!");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, engine::LogLevel::Warning);
    EXPECT_NE(logged[0].second.find("Localization/Turkish"), std::string::npos);

    // Too large to be a table: treated as absent, so the English fallback applies.
    resources["Localization/Huge"] = std::string(TableTextLimits{}.maxBytes + 1, 'a');
    logged.clear();
    catalog.setLocalization("Huge");
    EXPECT_EQ(catalog.localization(), "English");
    EXPECT_EQ(catalog.getTextByKey("crashed"), "You crashed!");
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].second.find("larger than"), std::string::npos);
}

}  // namespace
}  // namespace game
