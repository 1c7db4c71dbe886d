#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// How bad a fault in a text table is.
enum class TableFault {
    // The table cannot be read as its author meant (a byte that is no text, a quote that never
    // closes, no text at all): the game refuses it.
    Damage,
    // The game reads past it as its table rules say (a missing header, a key without text).
    Layout,
    // A key defined again or a second text in a row: the table rules log these themselves.
    Repeat,
};

// One fault, at a line and column (both from 1; column 0 when it concerns the whole line). The
// content checker reports every kind.
struct TableProblem {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string what;
    TableFault fault = TableFault::Layout;
};

// Checks a table's text (UTF-8, without a byte-order mark) against the cell grammar of
// CSVReader and the table rules of ParseLocalizeFile: a header line starting with the cell
// "Key", then one key and one text a line, every key once. Stops listing after kMaxProblems.
std::vector<TableProblem> CheckTableStructure(std::string_view text);

inline constexpr std::size_t kMaxTableProblems = 100;

// "line 3, column 7: ..." for the log and the content checker.
std::string DescribeTableProblem(const TableProblem& problem);

}  // namespace game
