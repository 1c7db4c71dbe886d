// contentcheck: the shipped content, checked as the game loads it.
//
//   contentcheck [--content-dir DIR] [--require-routes]
//
// Prints one line per problem ("where: what") and exits 1 when there is any, 0 when none,
// 2 for a bad command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/contentcheck/ContentCheck.h"

int main(int argc, char** argv) {
    std::filesystem::path contentDir = PARKLINE_CONTENT_DIR;
    contentcheck::LevelRules rules;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content-dir" && i + 1 < argc) {
            contentDir = argv[++i];
        } else if (arg == "--require-routes") {
            rules.requireRoutes = true;
        } else {
            std::fprintf(stderr, "usage: contentcheck [--content-dir DIR] [--require-routes]\n");
            return 2;
        }
    }
    const contentcheck::CheckSummary summary = contentcheck::checkContent(contentDir, rules);
    for (const contentcheck::Problem& p : summary.problems) std::printf("%s\n", contentcheck::describe(p).c_str());
    std::fprintf(stderr,
                 "contentcheck: %s: %zu data files, %zu scenes, %zu career and %zu checkpoint levels, %zu mode starts: "
                 "%zu problems\n",
                 contentDir.c_str(), summary.filesBuilt, summary.scenesLoaded, summary.levels.careerLevels,
                 summary.levels.checkpointLevels, summary.levels.modeStarts, summary.problems.size());
    return summary.problems.empty() ? 0 : 1;
}
