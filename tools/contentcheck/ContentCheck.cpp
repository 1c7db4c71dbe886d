/*
 * Runs the whole check over one content folder and sums it up. The file list is made first because
 * the file and scene checks take their work from it; the checks then run one after another on a
 * single shared harness.
 */
#include "tools/contentcheck/ContentCheck.h"

#include <set>

#include "engine/core/Runtime.h"
#include "tools/contentcheck/BuildCheck.h"
#include "tools/contentcheck/CatalogueCheck.h"
#include "tools/contentcheck/GameHarness.h"

namespace contentcheck {

CheckSummary checkContent(const std::filesystem::path& contentDir, const LevelRules& rules) {
    CheckSummary summary;
    Problems found;
    auto add = [&found](Problems more) { found.insert(found.end(), more.begin(), more.end()); };
    if (!std::filesystem::is_directory(contentDir)) {
        summary.problems.push_back({contentDir.string(), "is not a folder"});
        return summary;
    }
    const ContentFiles files = listContentFiles(contentDir, found);
    {
        GameHarness harness(contentDir);
        add(checkContentFiles(harness, files.others, files.placedTemplates));
        add(checkScenes(harness, files.scenes, rules, summary.levels));
        add(checkCarsAndRims(harness.runtime().assets()));
        // The checks before the catalogue one have drained the buffer, so what is left here came
        // from the cars and rims.
        for (std::string& w : harness.takeWarnings()) found.push_back({"catalogue", "warning: " + w});
    }
    summary.filesBuilt = files.others.size();
    summary.scenesLoaded = files.scenes.size();
    // One load can report the same fault in every mode: say it once.
    std::set<std::string> seen;
    for (Problem& p : found) {
        // The text is copied into `seen` before the problem is moved from, and the first place
        // reported is the one kept.
        if (seen.insert(p.what).second) summary.problems.push_back(std::move(p));
    }
    return summary;
}

}  // namespace contentcheck
