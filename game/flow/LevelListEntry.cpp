/*
 * Makes the career list's texts, where index i holds level i + 1.
 */
#include "game/flow/LevelListEntry.h"

namespace game {

std::vector<LevelListEntry> BuildCareerEntries() {
    std::vector<LevelListEntry> entries;
    entries.reserve(kCareerListEntries);
    for (int i = 0; i < kCareerListEntries; ++i) entries.push_back({std::to_string(i + 1)});
    return entries;
}

}  // namespace game
