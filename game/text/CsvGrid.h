#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The cells of a text table indexed [column, row]. Rows are stored as they were read (a
// jagged list), so a hostile table with one very wide line and many short ones costs memory in
// proportion to its size, not to width times height. Cells a row does not reach read as empty.
class CsvGrid {
public:
    // Largest number of cells on any line.
    std::size_t width() const { return width_; }
    // Number of lines plus one: the last row is always empty.
    std::size_t height() const { return rowStarts_.size() + 1; }

    // Empty for any cell outside what was read. The view lives as long as the grid.
    std::string_view cell(std::size_t column, std::size_t row) const;
    // Number of cells the line of this row actually held.
    std::size_t cellsInRow(std::size_t row) const;

    // Building, used by the reader: rows are appended in order, cells to the last row.
    void beginRow();
    void appendCell(std::string_view text);

private:
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::string text_;
    std::vector<Span> cells_;
    std::vector<std::uint32_t> rowStarts_;
    std::size_t width_ = 0;
};

}  // namespace game
