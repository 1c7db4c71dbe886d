#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/text/CsvGrid.h"

namespace game {

// Splits text tables into cells. A cell is a double-quoted run (commas allowed inside, a
// doubled quote stands for one), a run of anything but comma, CR and LF, or empty where a
// comma, CR or LF follows at once; each cell may be followed by one comma. A quote that opens
// a run but never closes it makes the run an ordinary unquoted cell, quote included.
//
// The scan is a single forward pass (each byte looked at a bounded number of times), so a
// hostile line costs time in proportion to its length. Works on UTF-8 bytes: the bytes that
// matter are ASCII and never occur inside a multi-byte sequence.
class CSVReader {
public:
    // Cells of one line exactly as captured: doubled quotes are still doubled here.
    static std::vector<std::string> SplitCsvLine(std::string_view line);

    // Lines split at LF (a trailing LF gives a last, empty line); every cell has each pair of
    // doubled quotes replaced by one quote. Text over 2 GiB gives an empty grid.
    static CsvGrid SplitCsvGrid(std::string_view text);

    // Left-to-right, non-overlapping: three quotes become two.
    static std::string CollapseDoubledQuotes(std::string_view cell);
};

}  // namespace game
