// The shipped tables: every key the code looks up exists in every language, both tables hold
// the same keys, and nothing in them is ignored or repaired when read.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/text/CSVReader.h"
#include "game/text/LocalizeTable.h"
#include "game/text/TableText.h"
#include "game/text/TextKeys.h"

namespace game {
namespace {

// Each name doubles as the file name of its table. The tests that compare the two languages name
// them directly, so an entry added here reaches only the loops over this list.
const char* const kLanguages[] = {"English", "Turkish"};

// Binary mode keeps every byte, which the checks for CR and for a byte-order mark depend on. A
// file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string tablePath(const std::string& language) {
    return std::string(PARKLINE_CONTENT_DIR) + "/Localization/" + language + ".csv";
}

// Takes a table from bytes to parsed texts and requires that preparing it changes nothing. The
// checks use EXPECT because the fatal ASSERT forms work only in functions that return void.
ParsedTextTable readShippedTable(const std::string& language) {
    const std::string bytes = readFile(tablePath(language));
    EXPECT_FALSE(bytes.empty()) << tablePath(language);
    const TableText text = PrepareTableText(bytes);
    EXPECT_EQ(text.invalidSequences, 0u) << language;
    EXPECT_EQ(text.text, bytes) << language << ": no byte-order mark";
    return ParseLocalizeFile(CSVReader::SplitCsvGrid(text.text));
}

// Collects the distinct {number} marks of a text. Being a set, it ignores their order and repeats,
// so a translation may move them around.
std::set<std::string> placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST(ContentTables, HoldEveryKeyTheGameLooksUp) {
    for (const char* language : kLanguages) {
        const ParsedTextTable table = readShippedTable(language);
        for (std::string_view key : kGameTextKeys) {
            const auto found = table.texts.find(key);
            // Must be fatal, because the next line reads through the iterator.
            ASSERT_NE(found, table.texts.end()) << language << " lacks " << key;
            EXPECT_FALSE(found->second.empty()) << language << " " << key;
        }
    }
}

TEST(ContentTables, AreWellFormed) {
    for (const char* language : kLanguages) {
        const std::string bytes = readFile(tablePath(language));
        // A CR before the line end would also add an empty third cell to its row and upset the
        // counts below.
        EXPECT_EQ(bytes.find('\r'), std::string::npos) << language << ": LF line ends only";
        const CsvGrid grid = CSVReader::SplitCsvGrid(bytes);
        // A key column and one text column on every line, the last line ended by LF.
        EXPECT_EQ(grid.width(), 2u) << language;
        // The last two rows are left out: the empty line after the final LF and the extra row the
        // grid adds. Writing it as row + 2 avoids subtracting from an unsigned height.
        for (std::size_t row = 0; row + 2 < grid.height(); ++row) {
            EXPECT_EQ(grid.cellsInRow(row), 2u) << language << " line " << row + 1;
        }
        EXPECT_EQ(grid.cellsInRow(grid.height() - 2), 0u) << language << ": ends with a newline";
        const ParsedTextTable table = ParseLocalizeFile(grid);
        EXPECT_EQ(table.ignoredCellCount, 0u) << language << ": a repeated key";
        // Besides those two rows, one line of the file defines no key. A file of three lines gives
        // a height of 5 and so must hold two texts.
        EXPECT_EQ(table.texts.size(), grid.height() - 3) << language << ": every row defines a key";
        for (const auto& [key, text] : table.texts) {
            EXPECT_NE(text.front(), ' ') << language << " " << key << ": leading space";
            EXPECT_NE(text.back(), ' ') << language << " " << key << ": trailing space";
            EXPECT_EQ(text.find('"'), std::string::npos) << language << " " << key << ": stray quote";
        }
    }
}

TEST(ContentTables, LanguagesHoldTheSameKeysAndPlaceholders) {
    const ParsedTextTable english = readShippedTable("English");
    const ParsedTextTable turkish = readShippedTable("Turkish");
    for (const auto& [key, text] : english.texts) {
        const auto other = turkish.texts.find(key);
        ASSERT_NE(other, turkish.texts.end()) << "Turkish lacks " << key;
        EXPECT_EQ(placeholders(text), placeholders(other->second)) << key;
        // Looks for a backslash followed by the letter n, two characters in the file and not a
        // real line break. Only their presence is compared, not how many there are.
        EXPECT_EQ(text.find("\\n") != std::string::npos, other->second.find("\\n") != std::string::npos) << key;
    }
    for (const auto& [key, text] : turkish.texts) EXPECT_TRUE(english.texts.contains(key)) << "English lacks " << key;
    // Equal sets could both be empty, so these two keys pin down that the mark is really there.
    EXPECT_EQ(placeholders(english.texts.at("doYouWantBuy")), std::set<std::string>{"{0}"});
    EXPECT_EQ(placeholders(english.texts.at("purchasedCoin")), std::set<std::string>{"{0}"});
}

TEST(ContentTables, TurkishIsWrittenWithTurkishLetters) {
    const ParsedTextTable turkish = readShippedTable("Turkish");
    EXPECT_EQ(turkish.texts.at("redLight"), "Kırmızı ışıkta geçtin!");
    std::string all;
    for (const auto& [key, text] : turkish.texts) all += text;
    // The letters are strings because each takes more than one byte in UTF-8. One occurrence
    // anywhere in the table is enough.
    for (const char* letter : {"ı", "ğ", "İ", "ş", "ç", "ö", "ü", "Ü", "Ç"}) {
        EXPECT_NE(all.find(letter), std::string::npos) << letter;
    }
}

}  // namespace
}  // namespace game
