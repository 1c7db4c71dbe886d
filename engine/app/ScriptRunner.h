#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/AutomationHost.h"
#include "engine/app/ScriptStep.h"

namespace engine {

enum class RunStatus { Continue, ExitSuccess, ExitFailure };

// Exit status of the process for a finished run: 0 for success, 1 for a failed step.
int exitCodeOf(RunStatus status);

struct ScriptOutput {
    std::function<void(std::string_view line)> out;    // one JSON object per line, for stdout
    std::function<void(std::string_view line)> error;  // "script:LINE: message", for stderr
};

// Plays a parsed script against a host, one gap between frames at a time. The main loop calls
// tick() before every frame: the runner carries out steps until one has to wait for frames
// (wait, until, a game step that waits) or the script ends, and remembers where it is. Once it has returned
// an exit it keeps returning it. The host must outlive the runner.
//
//     for (;;) {
//         RunStatus status = runner.tick();
//         if (status != RunStatus::Continue) return exitCodeOf(status);
//         runOneFrame();
//     }
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptLine> lines, AutomationHost& host, ScriptOutput output);

    RunStatus tick();

    RunStatus status() const { return status_; }
    // "script:LINE: message" of the failed step; empty unless the status is ExitFailure.
    const std::string& errorMessage() const { return errorMessage_; }
    // Index of the step being run or to run next; lines().size() once the script has ended.
    std::size_t position() const { return position_; }
    const std::vector<ScriptLine>& lines() const { return lines_; }

    // Numbers in `expect` match within this relative distance, so a float field holding 0.1
    // (0.100000001...) equals the literal 0.1.
    static constexpr double kNumberTolerance = 1e-6;

private:
    enum class StepResult { Next, Wait, Failed, Quit };

    StepResult start(const ScriptLine& line);
    StepResult resume(const ScriptLine& line);
    StepResult failStep(const ScriptLine& line, const std::string& message);
    // Runs the game's own step: when the line is reached and after each frame while it waits.
    StepResult runGameStep(const ScriptLine& line, const GameStep& step);
    void print(const nlohmann::ordered_json& object);

    std::vector<ScriptLine> lines_;
    AutomationHost& host_;
    ScriptOutput output_;
    std::size_t position_ = 0;
    RunStatus status_ = RunStatus::Continue;
    std::string errorMessage_;

    // The waiting state of the current step: frames left, or game time elapsed so far.
    bool waiting_ = false;
    long long framesLeft_ = 0;
    double elapsedSeconds_ = 0;
    double elapsedGameSeconds_ = 0;
};

}  // namespace engine
