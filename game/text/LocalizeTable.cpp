#include "game/text/LocalizeTable.h"

#include <algorithm>

namespace game {

ParsedTextTable ParseLocalizeFile(const CsvGrid& grid) {
    ParsedTextTable parsed;
    // Room for as many entries as the grid is wide, as the table format expects; capped by the
    // rows, since a hostile table can be very wide and still hold few keys.
    parsed.texts.reserve(std::min(grid.width(), grid.height()));
    for (std::size_t row = 1; row < grid.height(); ++row) {
        const std::string_view key = grid.cell(0, row);
        if (key.empty()) continue;
        // Cells past the end of a row are empty, so walking only the cells it has is the same
        // as walking the full width, without the width-times-height cost.
        const std::size_t cells = grid.cellsInRow(row);
        for (std::size_t column = 1; column < cells; ++column) {
            const std::string_view text = grid.cell(column, row);
            if (text.empty()) continue;
            if (parsed.texts.find(key) == parsed.texts.end()) {
                parsed.texts.emplace(std::string(key), std::string(text));
            } else {
                if (parsed.ignoredCellKeys.size() < kMaxListedIgnoredCells) parsed.ignoredCellKeys.emplace_back(key);
                ++parsed.ignoredCellCount;
            }
        }
    }
    return parsed;
}

}  // namespace game
