/*
 * Checks how a grid of cells becomes a map from key to text. Each table is written as a string,
 * split by CSVReader and handed to ParseLocalizeFile, so the cases cover both steps together.
 * Besides the texts, the result counts the non-empty cells that were passed over, and the tests
 * pin down which cells belong in that count.
 */
#include "game/text/LocalizeTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/text/CSVReader.h"

namespace game {
namespace {

ParsedTextTable parse(std::string_view text) { return ParseLocalizeFile(CSVReader::SplitCsvGrid(text)); }

TEST(ParseLocalizeFile, ReadsKeysAndTexts) {
    struct Case {
        const char* name;
        std::string table;
        std::string key;
        std::string text;
    };
    // In "k,,third" the empty cell is skipped and "third" becomes the text, so it is not an extra
    // cell. Every case expects an ignored count of zero. Quotes and line ends are handled in the
    // split, so a change there can fail these rows.
    const std::vector<Case> cases = {
        {"plain row", "Key,Text\nbuy,Buy", "buy", "Buy"},
        {"quoted comma is kept, quotes removed", "Key,Text\nhello,\"Hello, world\"", "hello", "Hello, world"},
        {"doubled quotes inside quotes", "Key,Text\nsay,\"say \"\"hi\"\"\"", "say", "say \"hi\""},
        {"empty text column uses the next one", "Key,Text\nk,,third", "k", "third"},
        {"CRLF ends", "Key,Text\r\nbuy,Buy\r\nno,No\r\n", "buy", "Buy"},
        {"CRLF last row", "Key,Text\r\nbuy,Buy\r\nno,No\r\n", "no", "No"},
        {"backslash-n stays two characters", "Key,Text\nk,one\\ntwo", "k", "one\\ntwo"},
        {"spaces are a text", "Key,Text\nk, ", "k", " "},
        {"a lone pair of quotes is one quote", "Key,Text\nk,\"\"", "k", "\""},
    };
    for (const Case& c : cases) {
        const ParsedTextTable parsed = parse(c.table);
        const auto found = parsed.texts.find(c.key);
        ASSERT_NE(found, parsed.texts.end()) << c.name;
        EXPECT_EQ(found->second, c.text) << c.name;
        EXPECT_EQ(parsed.ignoredCellCount, 0u) << c.name;
    }
}

// The first line is dropped whatever it holds, so a table without a header loses its first key.
TEST(ParseLocalizeFile, FirstLineIsAlwaysAHeader) {
    const ParsedTextTable parsed = parse("crashed,You crashed\nbuy,Buy");
    EXPECT_FALSE(parsed.texts.contains("crashed"));
    EXPECT_TRUE(parsed.texts.contains("buy"));
    EXPECT_FALSE(parse("Key,Text").texts.contains("Key"));
}

// The rows lack a key, everything, or a text; in "lonely2," the carriage return must not count as
// one. None of them adds to the ignored count, since no text was displaced.
TEST(ParseLocalizeFile, SkipsRowsWithoutKeyOrText) {
    const ParsedTextTable parsed = parse("Key,Text\n,orphan\n\nlonely\nlonely2,\r\nok,Yes");
    EXPECT_EQ(parsed.texts.size(), 1u);
    EXPECT_EQ(parsed.texts.at("ok"), "Yes");
    EXPECT_EQ(parsed.ignoredCellCount, 0u);
}

TEST(ParseLocalizeFile, FirstDefinitionWinsAndEveryIgnoredCellIsReported) {
    const ParsedTextTable parsed = parse(
        "Key,Text\n"
        "crashed,First,extra\n"  // one extra cell
        "buy,Buy\n"
        "crashed,Second,,again\n"  // a repeated key: both non-empty cells ignored
        "buy,\n");                 // repeated, but nothing non-empty to ignore
    EXPECT_EQ(parsed.texts.at("crashed"), "First");
    EXPECT_EQ(parsed.texts.at("buy"), "Buy");
    // A key is listed once for each ignored cell, not once per key: one for "extra", then two for
    // "Second" and "again".
    EXPECT_EQ(parsed.ignoredCellKeys, (std::vector<std::string>{"crashed", "crashed", "crashed"}));
    EXPECT_EQ(parsed.ignoredCellCount, 3u);
}

TEST(ParseLocalizeFile, ListsOnlySoManyIgnoredCellsButCountsThemAll) {
    std::string table = "Key,Text\nk";
    // The row gets the limit plus 50 cells. The first becomes the text, which leaves the limit
    // plus 49 ignored: the list stops at the limit while the count goes on.
    for (std::size_t i = 0; i < kMaxListedIgnoredCells + 50; ++i) table += ",x";
    const ParsedTextTable parsed = parse(table);
    EXPECT_EQ(parsed.ignoredCellKeys.size(), kMaxListedIgnoredCells);
    EXPECT_EQ(parsed.ignoredCellCount, kMaxListedIgnoredCells + 49);
}

}  // namespace
}  // namespace game
