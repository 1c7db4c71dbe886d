#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

enum class Mode { Career, Checkpoint, Drift };

struct LevelJob {
    Mode mode = Mode::Career;
    int number = 1;  // from 1
};

struct CheckOptions {
    bool career = true;
    bool checkpoint = true;
    bool drift = false;  // one drift run; only when asked for by name
    int first = 1;                      // levels first..last of each mode chosen
    std::optional<int> last;            // empty: to the mode's last level
    double timeoutSeconds = 180.0;      // game seconds a level may take
    std::uint64_t seed = 1;
    std::string reportPath;
    std::string contentDir;
    std::string dataDir;                // empty: a fresh folder under the temporary directory
    bool trace = false;                 // a line of the car's state every game second
    std::vector<LevelJob> skip;         // levels left out, e.g. ones known to fail
};

struct ParseResult {
    CheckOptions options;
    std::string error;  // empty: parsed
    bool help = false;
};

ParseResult parseOptions(const std::vector<std::string>& args, std::string defaultContentDir);

// The levels to play: the chosen modes' levels first..last (cut at each mode's level count).
std::vector<LevelJob> jobsFor(const CheckOptions& options, int careerCount, int checkpointCount);

const char* modeName(Mode mode);

extern const char* const kUsage;

}  // namespace levelcheck
