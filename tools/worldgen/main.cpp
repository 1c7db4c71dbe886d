// Writes every world into the content folder (or the folder given): build/worldgen [folder]
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/worldgen/WorldGenerator.h"

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : PARKLINE_CONTENT_DIR;
    for (const worldgen::GeneratedFile& file : worldgen::generateWorlds()) {
        const std::filesystem::path path = root / file.path;
        // The error is not examined here: if the folder is missing, the stream fails to open and
        // the check below reports it.
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        // Binary mode prevents newline translation, so the files keep the generated bytes on every
        // platform.
        std::ofstream out(path, std::ios::binary);
        out << file.text;
        if (!out) {
            std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
            // Stops at the first failure; files already written stay in place.
            return 1;
        }
        std::printf("%s (%zu bytes)\n", path.c_str(), file.text.size());
    }
    return 0;
}
