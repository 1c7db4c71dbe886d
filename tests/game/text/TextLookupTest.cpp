/*
 * Checks the string helpers behind the game's texts: finding a text by key, turning a written
 * backslash-n into a line break, and filling or counting numbered placeholders. They are plain
 * function calls on strings and tables, so no engine runtime is set up. Bad lookups must give a
 * visible marker, while a bad format must give no result at all.
 */
#include "game/text/TextLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(LookUpText, EmptyAndMissingKeysAreVisible) {
    const TextTable table = {{"crashed", "You crashed!"}, {"blank", ""}};
    EXPECT_EQ(LookUpText(table, "crashed"), "You crashed!");
    EXPECT_EQ(LookUpText(table, ""), "[EMPTY]");
    EXPECT_EQ(LookUpText(table, "redLight"), "[ERROR KEY redLight]");
    EXPECT_EQ(LookUpText(table, "Crashed"), "[ERROR KEY Crashed]");  // keys are case-sensitive
    EXPECT_EQ(LookUpText(TextTable{}, "buy"), "[ERROR KEY buy]");
    // The empty key gets its own marker whatever the table holds, so an empty table does not turn
    // it into a missing key.
    EXPECT_EQ(LookUpText(TextTable{}, ""), "[EMPTY]");
}

TEST(ParceNewLine, BackslashNBecomesALineBreak) {
    // In these literals \\n is two characters, a backslash and an n, while \n is a real line
    // break.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"one\\ntwo", "one\ntwo"},
        {"\\n\\n", "\n\n"},
        {"trailing\\", "trailing\\"},
        {"\\\\n", "\\\n"},  // the backslash before the pair stays
        {"no break\\t", "no break\\t"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(ParceNewLine(text), shown) << text;
    EXPECT_EQ(ParceNewLine("a\\nb", "\r\n"), "a\r\nb");
}

TEST(FormatText, NumberedPlaceholders) {
    const std::vector<std::string> values = {"You crashed!", "Time is up!"};
    struct Case {
        const char* format;
        // nullopt means the whole format is refused, which is not the same as an empty text.
        std::optional<std::string> result;
    };
    // With two values, {2} is the first number out of range. The long run of zeros ending in 1 is
    // refused even though its value, 1, would be in range.
    const std::vector<Case> cases = {
        {"{1} - {0}", "Time is up! - You crashed!"},
        {"{0}{0}", "You crashed!You crashed!"},
        {"no placeholders", "no placeholders"},
        {"", ""},
        {"{{0}} and }}", "{0} and }"},
        {"{2}", std::nullopt},
        {"{0", std::nullopt},
        {"{}", std::nullopt},
        {"{x}", std::nullopt},
        {"lone } brace", std::nullopt},
        {"{0000000000000000000000001}", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, values), c.result) << c.format;
    const std::vector<std::string> price = {"2500"};
    EXPECT_EQ(FormatText("Do you want to buy this for {0} coins?", price), "Do you want to buy this for 2500 coins?");
}

TEST(CountPlaceholders, CountsDistinctSingleDigitPlaceholders) {
    // Distinct numbers are counted, not the highest one: {3} alone gives 1, {0} {0} also gives 1,
    // and {10} gives 0 because it has two digits.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0}, {"{0}", 1}, {"{1} - {0}", 2}, {"{0} {0}", 1}, {"{10}", 0}, {"{a}", 0}, {"{3}", 1}, {"{0}{1}{2}", 3},
    };
    for (const auto& [format, count] : cases) EXPECT_EQ(CountPlaceholders(format), count) << format;
}

}  // namespace
}  // namespace game
