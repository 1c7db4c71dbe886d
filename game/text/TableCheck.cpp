/*
 * Looks for damage and likely mistakes in the raw text of a table and returns them as a list of
 * problems. CheckTableStructure walks the text line by line; a line must pass the control
 * character check and then checkQuotes before it is split into cells and its key and texts are
 * judged. Lines are cut at each '\n' before quotes are looked at, so a quoted cell cannot span
 * lines. The walk stops once kMaxTableProblems problems are listed.
 */
#include "game/text/TableCheck.h"

#include <cstdio>
#include <unordered_map>

#include "game/text/CSVReader.h"

namespace game {
namespace {

constexpr std::string_view kHeaderKey = "Key";

// '\r' belongs here because lines are cut at '\n' only, so a CRLF line still ends in '\r'.
bool isCellBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

std::string shortened(std::string_view text) {
    // Up to 40 bytes pass whole; 41 or more become 37 plus three dots, again 40.
    if (text.size() <= 40) return std::string(text);
    return std::string(text.substr(0, 37)) + "...";
}

// Quoted cells of one line that do not close where the grammar wants them to: a quote that
// never closes, or text right after the closing quote (which the grammar turns into a cell of
// its own). `at` is the byte of the opening quote.
void checkQuotes(std::string_view line, std::size_t lineNumber, std::vector<TableProblem>& out) {
    std::size_t at = 0;
    // A quote opens a cell only as its first byte; in a"b it is plain text.
    bool cellStart = true;
    while (at < line.size()) {
        const char c = line[at];
        if (cellStart && c == '"') {
            std::size_t i = at + 1;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] != '"') {
                    ++i;
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    // A doubled quote is one literal quote, so in "a""b" the scan jumps from byte
                    // 2 to 4 and closes at 5.
                    i += 2;
                } else {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                out.push_back({lineNumber, at + 1, "a quote opens a cell and never closes", TableFault::Damage});
                return;
            }
            if (i + 1 < line.size() && !isCellBreak(line[i + 1])) {
                // i + 2 is the byte after the quote, counted from 1: in "ab"c the quote closes at
                // 3 and column 5 is reported.
                out.push_back({lineNumber, i + 2, "text follows the closing quote of a cell", TableFault::Damage});
                return;
            }
            at = i + 1;
            cellStart = false;
            continue;
        }
        cellStart = c == ',';
        ++at;
    }
}

}  // namespace

std::string DescribeTableProblem(const TableProblem& problem) {
    std::string where = "line " + std::to_string(problem.line);
    if (problem.column > 0) where += ", column " + std::to_string(problem.column);
    return where + ": " + problem.what;
}

std::vector<TableProblem> CheckTableStructure(std::string_view text) {
    std::vector<TableProblem> out;
    auto add = [&out](TableProblem problem) {
        if (out.size() < kMaxTableProblems) out.push_back(std::move(problem));
    };
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        add({1, 0, "the table is empty", TableFault::Damage});
        return out;
    }
    std::unordered_map<std::string, std::size_t> firstLineOf;
    std::size_t texts = 0;
    std::size_t lineStart = 0;
    // `<=` lets the empty line after a final '\n' be visited; without that '\n', lineStart ends at
    // size + 1 and the loop stops.
    for (std::size_t lineNumber = 1; lineStart <= text.size() && out.size() < kMaxTableProblems; ++lineNumber) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        bool clean = true;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // As a signed char, UTF-8 bytes from 0x80 up would be negative and count as control
            // characters.
            const unsigned char c = static_cast<unsigned char>(line[i]);
            if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", c);
                add({lineNumber, i + 1, std::string("control character ") + hex + " is not text", TableFault::Damage});
                clean = false;
                break;
            }
        }
        if (!clean) continue;
        const std::size_t before = out.size();
        // Adds at most one problem and does not go through the cap in add; the list still stays
        // within it because the loop condition left room for one.
        checkQuotes(line, lineNumber, out);
        if (out.size() != before) continue;

        const std::vector<std::string> raw = CSVReader::SplitCsvLine(line);
        std::vector<std::string> cells;
        cells.reserve(raw.size());
        for (const std::string& cell : raw) cells.push_back(CSVReader::CollapseDoubledQuotes(cell));
        if (lineNumber == 1) {
            if (cells.empty() || cells[0] != kHeaderKey) {
                add({1, 0, "the first line is not a header starting with \"Key\"; it is never read, so its key \"" +
                               shortened(cells.empty() ? std::string() : cells[0]) + "\" is lost"});
            } else if (cells.size() < 2 || cells[1].empty()) {
                add({1, 0, "the header names no text column"});
            }
            continue;
        }
        if (cells.empty() || cells[0].empty()) {
            bool anyText = false;
            for (const std::string& cell : cells) anyText = anyText || !cell.empty();
            if (anyText) add({lineNumber, 0, "a text without a key"});
            continue;
        }
        const std::string& key = cells[0];
        std::size_t textCells = 0;
        for (std::size_t i = 1; i < cells.size(); ++i) textCells += cells[i].empty() ? 0 : 1;
        // emplace leaves an existing entry alone, so a third definition still names the first
        // line.
        if (auto [it, added] = firstLineOf.emplace(key, lineNumber); !added) {
            add({lineNumber, 0, "key \"" + shortened(key) + "\" is already defined on line " + std::to_string(it->second), TableFault::Repeat});
            continue;
        }
        if (textCells == 0) add({lineNumber, 0, "key \"" + shortened(key) + "\" has no text"});
        if (textCells > 1) add({lineNumber, 0, "key \"" + shortened(key) + "\" has more than one text", TableFault::Repeat});
        texts += textCells > 0 ? 1 : 0;
    }
    // A table with only a header is reported here; one that filled the list is not, since the walk
    // may have stopped before reaching a text.
    if (texts == 0 && out.size() < kMaxTableProblems) add({1, 0, "the table holds no text for any key", TableFault::Damage});
    return out;
}

}  // namespace game
