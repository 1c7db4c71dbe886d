/*
 * Keeps the characters of every cell back to back in one string and finds them again through
 * spans; a row is the stretch of cells_ from its entry in rowStarts_ up to the next row's entry.
 */
#include "game/text/CsvGrid.h"

namespace game {

std::string_view CsvGrid::cell(std::size_t column, std::size_t row) const {
    if (column >= cellsInRow(row)) return {};
    const Span& span = cells_[rowStarts_[row] + column];
    return std::string_view(text_).substr(span.offset, span.length);
}

std::size_t CsvGrid::cellsInRow(std::size_t row) const {
    if (row >= rowStarts_.size()) return 0;
    // The last row runs to the end of cells_: starts {0, 3} and five cells give row 1 two.
    const std::size_t end = row + 1 < rowStarts_.size() ? rowStarts_[row + 1] : cells_.size();
    return end - rowStarts_[row];
}

void CsvGrid::beginRow() { rowStarts_.push_back(static_cast<std::uint32_t>(cells_.size())); }

void CsvGrid::appendCell(std::string_view text) {
    if (rowStarts_.empty()) beginRow();
    // Offsets are 32-bit: the reader refuses tables large enough to overflow them.
    cells_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size())});
    text_.append(text);
    const std::size_t inRow = cells_.size() - rowStarts_.back();
    if (inRow > width_) width_ = inRow;
}

}  // namespace game
