// Writes every career and checkpoint level from the committed worlds:
//   build/levelgen [content folder to read] [folder to write]
// Both default to the content folder. Exits non-zero when a level could not be made.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/levelgen/LevelGenerator.h"

int main(int argc, char** argv) {
    const std::filesystem::path content = argc > 1 ? argv[1] : PARKLINE_CONTENT_DIR;
    const std::filesystem::path out = argc > 2 ? argv[2] : content;
    std::vector<std::string> problems;
    const auto files = levelgen::generateLevels(content, problems);
    for (const levelgen::LevelFile& file : files) {
        const std::filesystem::path path = out / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream stream(path, std::ios::binary);
        stream << file.text;
        if (!stream) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("levelgen: %zu files written to %s\n", files.size(), out.c_str());
    for (const std::string& p : problems) std::fprintf(stderr, "levelgen: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}
