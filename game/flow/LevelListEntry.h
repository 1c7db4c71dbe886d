#pragma once

#include <string>
#include <vector>

namespace game {

// One entry of the career level list: the level number in decimal.
struct LevelListEntry {
    std::string Message;
};

inline constexpr int kCareerListEntries = 55;

// Entries "1" to "55", in order.
std::vector<LevelListEntry> BuildCareerEntries();

}  // namespace game
