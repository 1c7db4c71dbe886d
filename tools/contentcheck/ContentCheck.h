#pragma once

#include <filesystem>

#include "tools/contentcheck/LevelCheck.h"
#include "tools/contentcheck/Problem.h"

namespace contentcheck {

struct CheckSummary {
    Problems problems;  // each text once, in the order found
    std::size_t filesBuilt = 0;
    std::size_t scenesLoaded = 0;
    LevelCounts levels;
};

// Everything the content checker knows, over one content folder: the data files, the scenes
// in every mode, the levels and starts, the cars and rims.
CheckSummary checkContent(const std::filesystem::path& contentDir, const LevelRules& rules = {});

}  // namespace contentcheck
