// build/levelcheck: plays every career and checkpoint level headless with the autopilot, in
// one game process, and fails when a level does not end in success.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "LevelRunner.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "game/GameSetup.h"
#include "game/autopilot/AutopilotDriver.h"
#include "game/flow/CheckpointData.h"
#include "game/flow/LevelData.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// As in the game: the GL driver is unloaded with the window, before the leak check, and what
// it still holds would look leaked. Keeping the libraries mapped shows it as reachable.
void keepGlDriversMapped() {
    // A library that is not on this machine makes dlopen return null, which is ignored: there is
    // then nothing to keep.
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // RTLD_NODELETE keeps the library mapped even after its last dlclose.
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}
#endif

// Makes a new, uniquely named folder under the temporary directory, or returns an empty string
// when that fails, which main turns into exit code 2.
std::string freshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "levelcheck-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs the string's own
    // writable buffer; afterwards `pattern` is the real path.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Takes a copy because it sorts; the caller's list keeps its order. {3, 1, 2} gives 2, {4, 1, 3,
// 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// One line per level, used both on stdout and in the report, so its order must match the column
// heading main writes there. A drift run with 41.25 s and 120 coins reads: drift 1 success "..."
// 41.25 120 skidding 15% of frames.
std::string resultLine(const levelcheck::LevelResult& r) {
    char line[512];
    // The quoted reason is a temporary string that lives until the end of this statement, long
    // enough for snprintf to read it. An overlong reason is cut at the buffer's size.
    std::snprintf(line, sizeof line, "%s %d %s %s %.2f %d", levelcheck::modeName(r.job.mode), r.job.number,
                  r.success ? "success" : "failure", r.reason.empty() ? "-" : ("\"" + r.reason + "\"").c_str(),
                  r.gameSeconds, r.score);
    std::string out = line;
    if (r.trafficOverlapFrames > 0) {
        std::snprintf(line, sizeof line, " traffic overlaps %d", r.trafficOverlapFrames);
        out += line;
    }
    if (r.job.mode == levelcheck::Mode::Drift) {
        std::snprintf(line, sizeof line, " skidding %.0f%% of frames", r.skiddingShare * 100.0);
        out += line;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__SANITIZE_ADDRESS__)
    // Must come before the application is created and loads a driver of its own.
    keepGlDriversMapped();
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    levelcheck::ParseResult parsed = levelcheck::parseOptions(args, PARKLINE_CONTENT_DIR);
    // Help goes to stdout with exit code 0; a bad command line goes to stderr with 2, which keeps
    // it apart from 1 for failed levels.
    if (parsed.help) {
        std::fputs(levelcheck::kUsage, stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "levelcheck: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const levelcheck::CheckOptions& options = parsed.options;

    engine::AppOptions app;
    app.headless = true;
    app.contentDir = options.contentDir;
    app.dataDir = options.dataDir.empty() ? freshDataDir() : options.dataDir;
    app.seed = options.seed;
    app.logLevel = engine::LogLevel::Error;
    if (app.dataDir.empty()) {
        std::fprintf(stderr, "levelcheck: cannot make a data folder\n");
        return 2;
    }

    // Declared before the application, so it is destroyed after it: the runner's callback holds a
    // reference to this list.
    std::vector<levelcheck::LevelResult> results;
    const auto wallStart = std::chrono::steady_clock::now();
    engine::Application game(app);
    const int status = game.run([&](engine::Application& application) {
        game::setUpGame(application);
        engine::Runtime& runtime = application.runtime();
        // The level lists as the driving scene reads them.
        const auto careers = runtime.assets().load<game::LevelData>("assets/LevelData.json");
        const auto checkpoints = runtime.assets().load<game::CheckpointData>("assets/CheckpointData.json");
        // A list that fails to load counts as zero levels. If that leaves no jobs, the results
        // stay empty and the exit code at the end is 1.
        const int careerCount = careers ? static_cast<int>(careers->levels.size()) : 0;
        const int checkpointCount = checkpoints ? static_cast<int>(checkpoints->cpLevels.size()) : 0;
        auto jobs = levelcheck::jobsFor(options, careerCount, checkpointCount);
        // The size is printed here because the job list is moved into the runner just below.
        std::printf("levelcheck: %zu levels (%d career, %d checkpoint in the content)\n", jobs.size(), careerCount,
                    checkpointCount);
        // The autopilot service is dereferenced here, so it must be registered by now. The runtime
        // owns the runner.
        runtime.addSystem(std::make_unique<levelcheck::LevelRunner>(
            std::move(jobs), *runtime.service<game::AutopilotDriver>(), options.timeoutSeconds, options.trace, options.seed,
            [&results](const levelcheck::LevelResult& r) {
                results.push_back(r);
                std::printf("%s\n", resultLine(r).c_str());
                // Flushed per level, so progress shows at once even when stdout goes to a file or
                // pipe.
                std::fflush(stdout);
            }));
    });
    // Covers building the application as well as running it, since the clock was started before
    // the constructor.
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    std::vector<double> seconds;
    int failures = 0;
    long overlaps = 0;
    for (const auto& r : results) {
        // Levels that ended before driving began enter with 0 seconds and so pull the minimum and
        // the median down.
        seconds.push_back(r.gameSeconds);
        overlaps += r.trafficOverlapFrames;
        if (!r.success) {
            ++failures;
            std::fprintf(stderr, "levelcheck: %s level %d failed: %s\n", levelcheck::modeName(r.job.mode), r.job.number,
                         r.reason.c_str());
        }
        if (r.trafficOverlapFrames > 0)
            std::fprintf(stderr, "levelcheck: %s level %d: two traffic cars overlapped in %d frames\n",
                         levelcheck::modeName(r.job.mode), r.job.number, r.trafficOverlapFrames);
    }
    char summary[512];
    std::snprintf(summary, sizeof summary,
                  "# %zu levels, %d failed; %.1f s wall in all; game seconds per level min %.1f median %.1f max %.1f; "
                  "traffic overlaps %ld",
                  results.size(), failures, wallSeconds,
                  seconds.empty() ? 0.0 : *std::min_element(seconds.begin(), seconds.end()), median(seconds),
                  seconds.empty() ? 0.0 : *std::max_element(seconds.begin(), seconds.end()), overlaps);
    std::printf("%s\n", summary);
    if (!options.reportPath.empty()) {
        std::ofstream report(options.reportPath);
        // The seed and content folder are written along, so the run can be repeated from its
        // report.
        report << "# levelcheck --seed " << options.seed << " --content-dir " << options.contentDir << "\n";
        report << "# mode level outcome reason game-seconds score\n";
        for (const auto& r : results) report << resultLine(r) << "\n";
        report << summary << "\n";
        // A stream stays failed once an operation on it fails, so this one test also covers a file
        // that could not be opened. It prints a message but does not change the exit code.
        if (!report) std::fprintf(stderr, "levelcheck: cannot write %s\n", options.reportPath.c_str());
    }
    // An error from the application itself outranks the level results. Below, an empty result list
    // also gives 1, so a run that played nothing, such as --level 500 with fewer levels, does not
    // pass.
    if (status != 0) return status;
    // Traffic driving through traffic is a failure of the run even when every level ended well.
    return failures == 0 && overlaps == 0 && !results.empty() ? 0 : 1;
}
