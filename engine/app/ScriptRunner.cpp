/*
 * Steps through a parsed script between frames, turning each line into calls on the host and each
 * answer into go on, wait, fail or quit. tick() drives it: a freshly reached line goes to start(),
 * a line that waited in the previous tick goes to resume(), until one has to wait or the run ends.
 * The elapsed times and frames left belong to the current line alone and are reset when it starts.
 * Failures pass through failStep(), which keeps the message and sends it to the error output.
 */
#include "engine/app/ScriptRunner.h"

#include "engine/app/Script.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Accumulated frame times drift (ninety 1/60 s frames may sum to a hair under 1.5 s), so a
// wait ends when it is within this of its length.
constexpr double kTimeSlackSeconds = 1e-9;

// Merges one lambda per step type into a single visitor. No lambda here is generic, so a new
// ScriptStep alternative without its own handler fails to compile instead of being skipped.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Object names and texts come from content files; bad UTF-8 in them must not throw.
std::string dumpJson(const nlohmann::json& value) {
    // An indent of -1 keeps the JSON on one line, and the replace handler puts U+FFFD in place of
    // invalid bytes where the default would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
// Keeps keys in insertion order, so `get` prints path, field, value; plain json would sort them.
std::string dumpJson(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Numbers compare by value whatever their JSON type, so 1 matches 1.0. The tolerance grows with
// the larger magnitude but never drops below that of 1.0: 1000 and 1000.0005 match (0.0005 against
// about 0.001), while near zero the allowed gap stays 1e-6. Anything that is not a pair of numbers
// must be equal exactly.
bool valuesMatch(const nlohmann::json& actual, const nlohmann::json& expected) {
    if (actual.is_number() && expected.is_number()) {
        double a = actual.get<double>();
        double b = expected.get<double>();
        double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
        return std::fabs(a - b) <= ScriptRunner::kNumberTolerance * scale;
    }
    return actual == expected;
}

// Explains a timed-out comparison by showing what the field held, for example "player.hp is 3", or
// that the path leads nowhere in the state.
std::string describeField(const FieldComparison& comparison, const nlohmann::json& state) {
    std::string name;
    for (const std::string& segment : comparison.field) name += (name.empty() ? "" : ".") + segment;
    const nlohmann::json* value = findField(state, comparison.field);
    if (value == nullptr) return "the state has no " + name;
    // A field may hold a whole object; one error line should stay readable.
    constexpr std::size_t kMaxShownBytes = 200;
    std::string shown = dumpJson(*value);
    if (shown.size() > kMaxShownBytes) shown = shown.substr(0, kMaxShownBytes) + "...";
    return name + " is " + shown;
}

// A NaN, infinite or negative frame time counts as zero. A single NaN would otherwise stick in the
// sum, and a wait for seconds would never end because every comparison with it is false.
double sanitizedFrameTime(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

}  // namespace

// Continue maps to 0 as well, so the result means something only once tick() has returned an exit.
int exitCodeOf(RunStatus status) { return status == RunStatus::ExitFailure ? 1 : 0; }

ScriptRunner::ScriptRunner(std::vector<ScriptLine> lines, AutomationHost& host, ScriptOutput output)
    : lines_(std::move(lines)), host_(host), output_(std::move(output)) {}

// Runs as many lines as it can in one call. A failed line keeps position_ on itself, while quit
// moves past its own line first; an empty script succeeds on the first tick.
RunStatus ScriptRunner::tick() {
    if (status_ != RunStatus::Continue) return status_;
    while (position_ < lines_.size()) {
        const ScriptLine& line = lines_[position_];
        StepResult result = waiting_ ? resume(line) : start(line);
        switch (result) {
            case StepResult::Next:
                waiting_ = false;
                ++position_;
                break;
            case StepResult::Wait:
                waiting_ = true;
                return status_;
            case StepResult::Failed:
                waiting_ = false;
                status_ = RunStatus::ExitFailure;
                return status_;
            case StepResult::Quit:
                waiting_ = false;
                ++position_;
                status_ = RunStatus::ExitSuccess;
                return status_;
        }
    }
    status_ = RunStatus::ExitSuccess;
    return status_;
}

// Returns Failed so that callers can fail and return in one statement; tick() then turns that into
// the exit status.
ScriptRunner::StepResult ScriptRunner::failStep(const ScriptLine& line, const std::string& message) {
    errorMessage_ = ScriptError{.lineNumber = line.lineNumber, .message = message}.text();
    if (output_.error) output_.error(errorMessage_);
    return StepResult::Failed;
}

void ScriptRunner::print(const nlohmann::ordered_json& object) {
    if (output_.out) output_.out(dumpJson(object));
}

ScriptRunner::StepResult ScriptRunner::start(const ScriptLine& line) {
    auto check = [&](const Result<>& result) {
        return result.ok() ? StepResult::Next : failStep(line, result.error());
    };
    auto activity = [&](const std::string& path) { return host_.activity(path); };
    // Reset before the step runs, since resume() adds to these and a game step is handed
    // elapsedSeconds_, which must be 0 on its first call.
    framesLeft_ = 0;
    elapsedSeconds_ = 0;
    elapsedGameSeconds_ = 0;

    return std::visit(
        Overload{
            [&](const WaitFramesStep& step) {
                // With `frames` 3 the line waits in this tick, then resume() counts 2, 1, 0 over
                // the next three, so exactly three frames run in between. Zero frames goes
                // straight on.
                framesLeft_ = step.frames;
                return step.frames > 0 ? StepResult::Wait : StepResult::Next;
            },
            [&](const WaitSecondsStep&) { return StepResult::Wait; },
            [&](const UntilStep& step) {
                // Tested at once, so a condition that already holds costs no frame.
                return evaluate(step.condition, nlohmann::json(host_.state()), activity) ? StepResult::Next : StepResult::Wait;
            },
            [&](const ClickStep& step) { return check(host_.click(step.path)); },
            [&](const PressStep& step) { return check(host_.press(step.path)); },
            [&](const ReleaseStep& step) { return check(host_.release(step.path)); },
            [&](const PointerStep& step) { return check(host_.pointer(step.phase, step.xPixels, step.yPixels)); },
            [&](const KeyStep& step) { return check(host_.key(step.name, step.down)); },
            [&](const TiltStep& step) { return check(host_.tilt(step.x, step.y, step.z)); },
            [&](const GetStep& step) {
                Result<nlohmann::json> value = host_.get(step.path, step.field);
                if (!value) return failStep(line, value.error());
                print({{"path", step.path}, {"field", step.field.text()}, {"value", value.value()}});
                return StepResult::Next;
            },
            [&](const ExpectStep& step) {
                Result<nlohmann::json> value = host_.get(step.path, step.field);
                if (!value) return failStep(line, value.error());
                if (valuesMatch(value.value(), step.value)) return StepResult::Next;
                return failStep(line, step.path + " " + step.field.text() + " is " + dumpJson(value.value()) +
                                          ", expected " + dumpJson(step.value));
            },
            [&](const StateStep&) {
                print(host_.state());
                return StepResult::Next;
            },
            [&](const TreeStep& step) {
                Result<std::vector<std::string>> tree = host_.tree(step.path);
                if (!tree) return failStep(line, tree.error());
                // One line per object, each already a JSON object.
                for (const std::string& text : tree.value()) output_.out(text);
                return StepResult::Next;
            },
            [&](const ScreenshotStep& step) { return check(host_.screenshot(step.file)); },
            [&](const GameStep& step) { return runGameStep(line, step); },
            [&](const QuitStep&) {
                host_.quit();
                return StepResult::Quit;
            },
        },
        line.step);
}

// Called on every tick after the first while a step waits: one frame has run since.
ScriptRunner::StepResult ScriptRunner::resume(const ScriptLine& line) {
    // Both clocks advance for whichever step is waiting: timeouts and game steps read frame time,
    // a wait in seconds reads game time.
    elapsedSeconds_ += sanitizedFrameTime(host_.frameTimeSeconds());
    elapsedGameSeconds_ += sanitizedFrameTime(host_.gameFrameSeconds());
    if (std::holds_alternative<WaitFramesStep>(line.step)) {
        return --framesLeft_ > 0 ? StepResult::Wait : StepResult::Next;
    }
    if (const auto* wait = std::get_if<WaitSecondsStep>(&line.step)) {
        // Game time: a paused game waits in frames instead.
        return elapsedGameSeconds_ + kTimeSlackSeconds >= wait->seconds ? StepResult::Next : StepResult::Wait;
    }
    if (const auto* until = std::get_if<UntilStep>(&line.step)) {
        // One snapshot serves both the test and the timeout message, so the value reported is the
        // one that failed the condition.
        nlohmann::json state(host_.state());
        if (evaluate(until->condition, state, [&](const std::string& path) { return host_.activity(path); }))
            return StepResult::Next;
        // Checked after the condition, so a condition that comes true on the very frame the time
        // runs out still passes.
        if (elapsedSeconds_ + kTimeSlackSeconds < until->timeoutSeconds) return StepResult::Wait;
        std::string message = "timed out after " + dumpJson(nlohmann::json(until->timeoutSeconds)) + " s waiting for " +
                              until->conditionText;
        if (const auto* comparison = std::get_if<FieldComparison>(&until->condition))
            message += " (" + describeField(*comparison, state) + ")";
        return failStep(line, message);
    }
    if (const auto* game = std::get_if<GameStep>(&line.step)) return runGameStep(line, *game);
    return StepResult::Next;
}

// Shared by start() and resume(), so the same function is called again each tick until it stops
// reporting Waiting. It can print on any of those calls, and an error from it ends the script.
ScriptRunner::StepResult ScriptRunner::runGameStep(const ScriptLine& line, const GameStep& step) {
    if (!step.run) return failStep(line, step.name + ": nothing to run");
    Result<StepProgress> progress = step.run(elapsedSeconds_, [this](const nlohmann::ordered_json& out) { print(out); });
    if (!progress) return failStep(line, progress.error());
    return progress.value() == StepProgress::Waiting ? StepResult::Wait : StepResult::Next;
}

}  // namespace engine
