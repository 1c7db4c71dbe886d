#pragma once

#include <set>
#include <string>
#include <vector>

#include "tools/contentcheck/LevelCheck.h"
#include "tools/contentcheck/Problem.h"

namespace contentcheck {

class GameHarness;

// The content's JSON files by what they are, content-relative and sorted: the scenes the
// build list names, and every other data file.
struct ContentFiles {
    std::vector<std::string> scenes;  // in build-index order
    std::vector<std::string> others;
    // The templates the scenes place, directly or inside another placed template. Their
    // references may name the scene's own objects (a menu panel's buttons call the scene's
    // managers), so they are built where the scene places them, not on their own.
    std::set<std::string> placedTemplates;
};
ContentFiles listContentFiles(const std::filesystem::path& contentDir, Problems& problems);

// Every asset file ("type") loads and every template (one object) is copied into a scene with
// no warning, its bindings and sounds resolve, and its path texts name existing files. An
// asset's own sanitiser (a world's, a lane network's, a car's, a rim's) must find nothing.
Problems checkContentFiles(GameHarness& harness, const std::vector<std::string>& files,
                           const std::set<std::string>& placedTemplates = {});

// Each scene of the build list loads and runs its first frame with no warning; a scene after
// the menu is loaded once for every mode (the record choosing level 1 of each list), as the
// menu would open it. While the driving scene of a mode is up, its levels and starts are
// checked from what the set-up holds.
Problems checkScenes(GameHarness& harness, const std::vector<std::string>& scenes, const LevelRules& rules,
                     LevelCounts& counts);

}  // namespace contentcheck
