// Writes the game's sound clips: build/synth [folder]  (default: the content's sounds folder)

#include <cstdio>
#include <filesystem>
#include <string>

#include "Sounds.h"
#include "WavWriter.h"

// Renders, encodes, saves and then measures one clip at a time. A clip that cannot be written is
// counted and skipped, so the others still come out and the exit code is 1; wrong usage gives 2.
int main(int argc, char** argv) {
    std::string folder = std::string(PARKLINE_CONTENT_DIR) + "/sounds";
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: synth [output folder]\n");
        return 2;
    }
    if (argc == 2) folder = argv[1];
    std::error_code ec;
    // This overload reports through ec instead of throwing. A folder that could not be made shows
    // up below as a failed write.
    std::filesystem::create_directories(folder, ec);
    int failures = 0;
    for (const synth::SoundRecipe& recipe : synth::gameSounds()) {
        const synth::Buffer samples = recipe.make();
        const std::string path = folder + "/" + recipe.name + ".wav";
        if (!synth::writeFile(path, synth::encodeWav(samples))) {
            std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        // Only clips that reached the disk are measured and listed.
        const synth::Levels levels = synth::measure(samples);
        std::printf("%-16s %5.2f s  peak %6.2f dBFS  rms %6.2f dBFS%s\n", recipe.name.c_str(),
                    static_cast<double>(samples.size()) / synth::kRateHz, levels.peakDbfs, levels.rmsDbfs,
                    recipe.loop ? "  loop" : "");
    }
    return failures == 0 ? 0 : 1;
}
