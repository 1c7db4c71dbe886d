#include "game/text/CSVReader.h"

#include <cstdint>
#include <limits>

namespace game {
namespace {

bool isCellBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

// Finds the cell that starts at `begin` and reports its captured text; returns where the next
// cell starts. Mirrors the order in which the cell expression tries its alternatives,
// including how its quoted alternative backtracks when no closing quote ends the line.
template <typename OnCell>
std::size_t scanCell(std::string_view line, std::size_t begin, OnCell&& onCell) {
    const std::size_t n = line.size();
    const char first = line[begin];
    if (isCellBreak(first)) {
        // Empty cell. Before a comma the comma is eaten; before CR or LF the match is empty and
        // the search moves on by one character.
        onCell(std::string_view{});
        return begin + 1;
    }
    std::size_t end = std::string_view::npos;
    if (first == '"') {
        // Greedy run of tokens: any non-quote byte, or a doubled quote.
        std::size_t at = begin + 1;
        std::size_t tokens = 0;
        std::size_t lastPair = std::string_view::npos;
        std::size_t tokensBeforeLastPair = 0;
        while (at < n) {
            if (line[at] != '"') {
                ++at;
            } else if (at + 1 < n && line[at + 1] == '"') {
                lastPair = at;
                tokensBeforeLastPair = tokens;
                at += 2;
            } else {
                break;
            }
            ++tokens;
        }
        if (at < n && tokens > 0) {
            onCell(line.substr(begin + 1, at - begin - 1));
            end = at + 1;
        } else if (at >= n && lastPair != std::string_view::npos && tokensBeforeLastPair > 0) {
            // No closing quote: giving back tokens from the end, the first place where a quote
            // stands is the first half of the last doubled quote, which then closes the cell.
            onCell(line.substr(begin + 1, lastPair - begin - 1));
            end = lastPair + 1;
        }
    }
    if (end == std::string_view::npos) {
        std::size_t at = begin;
        while (at < n && !isCellBreak(line[at])) ++at;
        onCell(line.substr(begin, at - begin));
        end = at;
    }
    if (end < n && line[end] == ',') ++end;
    return end;
}

template <typename OnCell>
void scanLine(std::string_view line, OnCell&& onCell) {
    std::size_t at = 0;
    while (at < line.size()) at = scanCell(line, at, onCell);
}

}  // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    scanLine(line, [&](std::string_view cell) { cells.emplace_back(cell); });
    return cells;
}

std::string CSVReader::CollapseDoubledQuotes(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        out.push_back(cell[i]);
        if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
    }
    return out;
}

CsvGrid CSVReader::SplitCsvGrid(std::string_view text) {
    CsvGrid grid;
    // Offsets and cell counts are 32-bit; a line can hold at most one cell per byte plus one.
    if (text.size() > std::numeric_limits<std::uint32_t>::max() / 2) return grid;
    std::size_t lineStart = 0;
    while (true) {
        const std::size_t lineEnd = text.find('\n', lineStart);
        const std::string_view line =
            text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
        grid.beginRow();
        scanLine(line, [&](std::string_view cell) {
            if (cell.find("\"\"") == std::string_view::npos) {
                grid.appendCell(cell);
            } else {
                grid.appendCell(CollapseDoubledQuotes(cell));
            }
        });
        if (lineEnd == std::string_view::npos) break;
        lineStart = lineEnd + 1;
    }
    return grid;
}

}  // namespace game
