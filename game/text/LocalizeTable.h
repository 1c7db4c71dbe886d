#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/text/CsvGrid.h"

namespace game {

// Transparent hashing so lookups by string_view do not allocate.
struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using TextTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

struct ParsedTextTable {
    TextTable texts;
    // One entry per ignored non-empty cell (an extra text, or any text of a repeated key),
    // holding the row's key; the caller logs "Key {0} already exist" for each. A hostile table
    // could repeat a key millions of times, so only the first kMaxListedIgnoredCells are
    // listed; ignoredCellCount counts them all.
    std::vector<std::string> ignoredCellKeys;
    std::size_t ignoredCellCount = 0;
};

inline constexpr std::size_t kMaxListedIgnoredCells = 1000;

// Row 0 is a header and never read. In every later row column 0 is the key (rows with an empty
// key are skipped) and the text is the first non-empty cell after it; the first definition of
// a key wins.
ParsedTextTable ParseLocalizeFile(const CsvGrid& grid);

}  // namespace game
