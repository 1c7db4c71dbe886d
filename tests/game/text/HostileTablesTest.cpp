// Tables that no one would write but a damaged download or disk could hold. They must read
// to a definite result without crashing; the sanitizer build checks the memory side.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/Log.h"
#include "game/text/CSVReader.h"
#include "game/text/LocalizeTable.h"
#include "game/text/TableText.h"
#include "game/text/TextCatalog.h"

namespace game {
namespace {

TEST(HostileTables, LineOfOneMebibyte) {
    const std::size_t size = 1u << 20;
    const std::string text = "Key,Text\nk," + std::string(size, 'x');
    const ParsedTextTable parsed = ParseLocalizeFile(CSVReader::SplitCsvGrid(text));
    ASSERT_TRUE(parsed.texts.contains("k"));
    EXPECT_EQ(parsed.texts.at("k").size(), size);

    // An opening quote that never closes makes the scanner look to the end once, not once per
    // cell: the line still splits at every comma.
    const std::string unclosed = "\"" + std::string(size, ',');
    EXPECT_EQ(CSVReader::SplitCsvLine(unclosed).size(), size);

    // Doubled quotes all the way and no closing one: the cell closes on the last pair.
    std::string pairs = "\"a";
    for (std::size_t i = 0; i < size / 2; ++i) pairs += "\"\"";
    const auto cells = CSVReader::SplitCsvLine(pairs);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].size(), pairs.size() - 3);
    EXPECT_EQ(cells[1], "\"");
}

TEST(HostileTables, OneHundredThousandLines) {
    std::string text = "Key,Text\n";
    for (int i = 0; i < 100000; ++i) text += "key" + std::to_string(i) + ",text " + std::to_string(i) + "\n";
    const CsvGrid grid = CSVReader::SplitCsvGrid(text);
    EXPECT_EQ(grid.height(), 100003u);
    const ParsedTextTable parsed = ParseLocalizeFile(grid);
    EXPECT_EQ(parsed.texts.size(), 100000u);
    EXPECT_EQ(parsed.texts.at("key99999"), "text 99999");
}

TEST(HostileTables, WideLineWithManyShortOnesStaysSmall) {
    // Width times height would be 10^11 cells if the grid were dense.
    std::string text = "Key,Text\n" + std::string(1000000, ',') + "\n";
    for (int i = 0; i < 100000; ++i) text += "k\n";
    const CsvGrid grid = CSVReader::SplitCsvGrid(text);
    EXPECT_EQ(grid.width(), 1000000u);
    const ParsedTextTable parsed = ParseLocalizeFile(grid);
    EXPECT_EQ(parsed.texts.size(), 0u);
}

TEST(HostileTables, RandomBytesAreReadOrRefusedWithALine) {
    engine::Log log;
    log.setQuiet(true);
    std::size_t lines = 0;
    std::size_t refusals = 0;
    log.setCapture([&](engine::LogLevel level, std::string_view text) {
        ++lines;
        if (level == engine::LogLevel::Error && text.find("is damaged") != std::string_view::npos) ++refusals;
    });
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> lengthOf(0, 4096);
    std::size_t keys = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes(lengthOf(random), '\0');
        for (char& c : bytes) c = static_cast<char>(byte(random));
        const std::size_t refusedBefore = refusals;
        const std::optional<TextTable> table = TextCatalog::ReadTable(bytes, "Localization/Random", {}, log);
        // Nothing comes back exactly when the table was refused, with its line.
        ASSERT_EQ(table.has_value(), refusals == refusedBefore) << round;
        if (table) keys += table->size();
    }
    // Random bytes are rarely UTF-8, so every round is reported; nearly every one also holds a
    // control byte or a stray quote and is refused.
    EXPECT_GE(lines, 300u);
    EXPECT_GT(refusals, 250u);
    (void)keys;
}

}  // namespace
}  // namespace game
