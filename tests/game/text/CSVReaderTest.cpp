/*
 * Checks how CSV text is cut into cells, first line by line and then as a whole grid. The table of
 * tricky lines is run through both the scanner and a regular expression in PCRE2, and random lines
 * compare the two directly. SplitCsvLine leaves doubled quotes as they are; they are collapsed in
 * the cells of the grid, which is why the same text is expected differently in the two places.
 */
#include "game/text/CSVReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/game/text/CellExpressionOracle.h"

namespace game {
namespace {

using Cells = std::vector<std::string>;

// The line is a std::string and not a C string because one case holds a NUL byte, which needs an
// explicit length.
struct LineCase {
    const char* name;
    std::string line;
    Cells cells;
};

// Expected cells are what the expression captures; each case is also run through PCRE2 below,
// so a wrong expectation here fails as loudly as a wrong scanner.
const std::vector<LineCase>& trickyLines() {
    // A cell takes the comma after it along, but a CR or LF is not taken and yields an empty cell
    // of its own. So "key,text," gives two cells, while "key,text" followed by CR gives three. An
    // opening quote without a proper end falls back to the last quote that can close it, or else
    // counts as plain text.
    static const std::vector<LineCase> cases = {
        {"empty line", "", {}},
        {"one cell", "abc", {"abc"}},
        {"two cells", "key,text", {"key", "text"}},
        {"trailing comma adds nothing", "key,text,", {"key", "text"}},
        {"two trailing commas add one empty cell", "key,text,,", {"key", "text", ""}},
        {"leading comma is an empty key", ",text", {"", "text"}},
        {"only commas", ",,,", {"", "", ""}},
        {"empty middle cell", "a,,b", {"a", "", "b"}},
        {"CR end adds an empty cell", "key,text\r", {"key", "text", ""}},
        {"comma then CR", "key,\r", {"key", ""}},
        {"lone CR", "\r", {""}},
        {"CR in the middle splits", "a\rb", {"a", "", "b"}},
        {"LF inside a line splits like CR", "a\nb", {"a", "", "b"}},
        {"quoted comma", "key,\"Hello, world\"", {"key", "Hello, world"}},
        {"doubled quotes inside quotes stay doubled", "key,\"say \"\"hi\"\"\"", {"key", "say \"\"hi\"\""}},
        {"quoted CR is kept", "k,\"a\rb\"", {"k", "a\rb"}},
        {"empty quotes are an unquoted cell", "k,\"\"", {"k", "\"\""}},
        {"empty quotes then text", "k,\"\"x", {"k", "\"\"x"}},
        {"four quotes are a quoted doubled quote", "k,\"\"\"\"", {"k", "\"\""}},
        {"quote inside unquoted run", "k,ab\"c", {"k", "ab\"c"}},
        {"doubled quote outside quotes", "k,ab\"\"c", {"k", "ab\"\"c"}},
        {"text after closing quote is a new cell", "\"a\"b,c", {"a", "b", "c"}},
        {"unterminated quote is unquoted", "k,\"abc", {"k", "\"abc"}},
        {"unterminated quote stops at a comma", "k,\"a,b", {"k", "\"a", "b"}},
        {"unterminated quote closes on the last doubled quote", "\"a\"\"", {"a", "\""}},
        {"unterminated quote with two pairs", "\"a\"\"b\"\"c", {"a\"\"b", "\"c"}},
        {"unterminated quote whose only pair comes first", "\"\"\"x", {"\"\"\"x"}},
        {"lone quote", "\"", {"\""}},
        {"quote comma quote", "\",\"", {","}},
        {"quoted then comma then quoted", "\"a\",\"b\"", {"a", "b"}},
        {"extra cells", "k,one,two,three", {"k", "one", "two", "three"}},
        {"spaces are text", " , ", {" ", " "}},
        {"UTF-8 text", "k,Kırmızı ışık,Ğ", {"k", "Kırmızı ışık", "Ğ"}},
        {"quoted text with CRLF end", "k,\"a,b\"\r", {"k", "a,b", ""}},
        {"NUL byte is ordinary text", std::string("a\0b,c", 5), {std::string("a\0b", 3), "c"}},
    };
    return cases;
}

TEST(CSVReaderSplitCsvLine, TrickyLinesGiveTheExpectedCells) {
    for (const LineCase& c : trickyLines()) {
        EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.cells) << c.name;
    }
}

TEST(CSVReaderSplitCsvLine, TrickyLinesAgreeWithTheCellExpression) {
    // Compiling the expression is done once here and shared by all the lines.
    const testing::CellExpressionOracle oracle;
    for (const LineCase& c : trickyLines()) {
        EXPECT_EQ(oracle.split(c.line), c.cells) << c.name;
    }
}

// Short lines over the characters that matter cover far more quote, comma and line-end
// combinations than any hand-written table. Fixed seed: a failure repeats.
TEST(CSVReaderSplitCsvLine, RandomLinesAgreeWithTheCellExpression) {
    const testing::CellExpressionOracle oracle;
    // Quotes and commas are listed twice to be drawn twice as often. The last two bytes form one
    // UTF-8 letter but are drawn separately, so lines also hold broken UTF-8, which both sides
    // must treat as plain bytes.
    const std::string alphabet = "\"\",,\r\na b\xC3\xA7";
    std::mt19937 random(20261223);
    std::uniform_int_distribution<std::size_t> lengthOf(0, 16);
    // Both bounds of this distribution are inclusive, hence the minus one; the lengths above
    // likewise run from 0 to 16, so empty lines occur.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 30000; ++i) {
        std::string line(lengthOf(random), ' ');
        for (char& c : line) c = alphabet[pick(random)];
        const Cells expected = oracle.split(line);
        // Stops at the first difference, since one broken rule would otherwise fail on thousands
        // of lines.
        ASSERT_EQ(CSVReader::SplitCsvLine(line), expected) << "line: [" << line << "]";
    }
}

TEST(CSVReaderCollapseDoubledQuotes, PairsCollapseLeftToRight) {
    // A single pass from the left: three quotes become two, because the third has no partner, and
    // four become two and not one, because a result is not collapsed again.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"\"", "\""}, {"\"\"", "\""}, {"\"\"\"", "\"\""}, {"\"\"\"\"", "\"\""},
        {"say \"\"hi\"\"", "say \"hi\""}, {"a\"b", "a\"b"},
    };
    for (const auto& [cell, collapsed] : cases) EXPECT_EQ(CSVReader::CollapseDoubledQuotes(cell), collapsed) << cell;
}

TEST(CSVReaderSplitCsvGrid, SizeIsWidestLineByLinesPlusOne) {
    const CsvGrid grid = CSVReader::SplitCsvGrid("Key,Text\na,1,extra,more\nb,2");
    // Cells are addressed by column and then row. The second line has four cells and sets the
    // width, and three lines plus the extra row give the height of 4.
    EXPECT_EQ(grid.width(), 4u);
    EXPECT_EQ(grid.height(), 4u);
    EXPECT_EQ(grid.cell(0, 1), "a");
    EXPECT_EQ(grid.cell(3, 1), "more");
    EXPECT_EQ(grid.cell(2, 2), "");  // not reached by its line
    EXPECT_EQ(grid.cell(0, 3), "");  // the extra last row
    // A position outside the grid reads as empty instead of failing.
    EXPECT_EQ(grid.cell(9, 9), "");
}

TEST(CSVReaderSplitCsvGrid, LineEndsAndQuotes) {
    struct GridCase {
        const char* name;
        std::string text;
        // The number of LFs plus two: "a" followed by LF counts as two lines, the second empty,
        // and the extra row makes 3.
        std::size_t height;
        std::vector<std::vector<std::string>> rows;  // cells each line really holds
    };
    const std::vector<GridCase> cases = {
        {"empty text is one empty line", "", 2, {{}}},
        {"trailing LF gives a last empty line", "a\n", 3, {{"a"}, {}}},
        {"last line without newline", "a\nb", 3, {{"a"}, {"b"}}},
        {"CRLF ends add an empty cell", "a,1\r\nb,2\r\n", 4, {{"a", "1", ""}, {"b", "2", ""}, {}}},
        {"CR alone does not end a line", "a,1\rb,2", 2, {{"a", "1", "", "b", "2"}}},
        {"quotes collapse in quoted and unquoted cells", "k,\"say \"\"hi\"\"\",x\"\"y", 2,
         {{"k", "say \"hi\"", "x\"y"}}},
        {"an LF inside quotes still ends the line", "k,\"a\nb\"", 3, {{"k", "\"a"}, {"b\""}}},
    };
    for (const GridCase& c : cases) {
        const CsvGrid grid = CSVReader::SplitCsvGrid(c.text);
        ASSERT_EQ(grid.height(), c.height) << c.name;
        for (std::size_t row = 0; row < c.rows.size(); ++row) {
            // A missing cell and an empty one both read as "", so only this count tells them
            // apart. It must also match before the columns are walked.
            ASSERT_EQ(grid.cellsInRow(row), c.rows[row].size()) << c.name << " row " << row;
            for (std::size_t column = 0; column < c.rows[row].size(); ++column) {
                EXPECT_EQ(grid.cell(column, row), c.rows[row][column]) << c.name << " row " << row;
            }
        }
    }
}

}  // namespace
}  // namespace game
