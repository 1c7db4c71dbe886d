/*
 * Checks the steps from the environment to a language name: reading the three locale variables,
 * choosing one of them, and turning its locale into an English name. A stored choice comes before
 * all of this. The lookup function is passed in, so the reading test never touches the real
 * environment.
 */
#include "game/text/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

TEST(LanguageNameOfLocale, MapsLocalesToEnglishNames) {
    // The encoding is ignored, and so is letter case. The region matters for Chinese, where TW and
    // HK mean the traditional form, but a script mark outranks it: zh_Hans_HK is Chinese and
    // zh_CN@hant is ChineseTraditional.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tr_TR.UTF-8", "Turkish"},
        {"tr", "Turkish"},
        {"en_US.UTF-8", "English"},
        {"en_GB", "English"},
        {"de_DE@euro", "German"},
        {"DE_de", "German"},
        {"fr_CA.ISO-8859-1", "French"},
        {"pt_BR", "Portuguese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"hr_HR", "SerboCroatian"},
        {"he_IL", "Hebrew"},
        {"iw_IL", "Hebrew"},
        {"zh_CN.UTF-8", "Chinese"},
        {"zh_SG", "Chinese"},
        {"zh", "Chinese"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK.Big5", "ChineseTraditional"},
        {"zh-TW", "ChineseTraditional"},
        {"zh_Hant_CN", "ChineseTraditional"},
        {"zh_Hans_HK", "Chinese"},
        {"zh_CN@hant", "ChineseTraditional"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"xx_YY", "Unknown"},
        {"", "Unknown"},
        {"@", "Unknown"},
        {"_", "Unknown"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(LanguageNameOfLocale(locale), name) << locale;
}

TEST(DeviceLanguageName, MessagesLocaleFollowsPrecedence) {
    struct Case {
        const char* name;
        LocaleEnvironment environment;
        std::string language;
    };
    // An empty variable passes the choice on to the next one. When none is left the answer is
    // English, although an empty locale given to LanguageNameOfLocale is Unknown.
    const std::vector<Case> cases = {
        {"nothing set", {}, "English"},
        {"LANG only", {.lang = "tr_TR.UTF-8"}, "Turkish"},
        {"LC_MESSAGES over LANG", {.lcMessages = "de_DE", .lang = "tr_TR"}, "German"},
        {"LC_ALL over both", {.lcAll = "zh_TW", .lcMessages = "de_DE", .lang = "tr_TR"}, "ChineseTraditional"},
        {"empty LC_ALL counts as unset", {.lcAll = "", .lang = "tr_TR"}, "Turkish"},
        {"all empty", {.lcAll = "", .lcMessages = "", .lang = ""}, "English"},
        {"C locale", {.lang = "C.UTF-8"}, "English"},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceLanguageName(c.environment), c.language) << c.name;
}

TEST(ReadLocaleEnvironment, AsksForTheThreeVariablesByName) {
    // LC_ALL is absent while LANG is present but empty, so the test can tell a null answer from an
    // empty string.
    const std::map<std::string, std::string> variables = {{"LC_MESSAGES", "tr_TR.UTF-8"}, {"LANG", ""}};
    const LocaleEnvironment environment = ReadLocaleEnvironment([&](const char* name) -> const char* {
        const auto found = variables.find(name);
        // The pointer leads into the map, which outlives the call that reads it.
        return found == variables.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(environment.lcAll, std::nullopt);
    EXPECT_EQ(environment.lcMessages, std::optional<std::string>("tr_TR.UTF-8"));
    EXPECT_EQ(environment.lang, std::optional<std::string>(""));
    EXPECT_EQ(DeviceLanguageName(environment), "Turkish");
}

TEST(PreferredLanguage, StoredNameWinsEvenWithoutATable) {
    const LocaleEnvironment turkishDesktop{.lang = "tr_TR.UTF-8"};
    EXPECT_EQ(PreferredLanguage(std::nullopt, turkishDesktop), "Turkish");
    EXPECT_EQ(PreferredLanguage(std::string("English"), turkishDesktop), "English");
    // The function receives only the stored name and the environment, so it returns the name as it
    // is and cannot tell whether a table exists.
    EXPECT_EQ(PreferredLanguage(std::string("German"), turkishDesktop), "German");
}

}  // namespace
}  // namespace game
