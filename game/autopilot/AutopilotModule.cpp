/*
 * Adds the script side of the autopilot: a state field and a step, both using one AutopilotDriver
 * owned by the runtime. Arguments are parsed when the step is made, so a bad timeout fails before
 * a drive starts. The step itself is a function meant to be called repeatedly: its first call
 * starts the driver and later calls poll it, until it returns Done or an error.
 */
#include "game/autopilot/AutopilotModule.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/LineTokens.h"
#include "engine/core/Runtime.h"
#include "game/autopilot/AutopilotDriver.h"

namespace game {

namespace {
constexpr double kDefaultTimeoutSeconds = 300;
// Summed frame times drift (ninety 1/60 s frames may come to a hair under 1.5 s), so the
// timeout is reached when within this of it.
constexpr double kTimeSlackSeconds = 1e-9;

engine::Result<double> parseTimeout(std::string_view arguments) {
    engine::Result<std::vector<engine::LineToken>> tokens = engine::tokenizeLine(arguments);
    if (!tokens) return engine::fail(tokens.error());
    const std::vector<engine::LineToken>& list = tokens.value();
    if (list.empty()) return kDefaultTimeoutSeconds;
    // Exactly two words pass: "timeout 60s" goes on to be parsed, while "timeout" alone or
    // "timeout 60s now" fails here.
    if (list.size() != 2 || list[0].text != "timeout") return engine::fail("autopilot takes only \"timeout Ns\"");
    std::optional<double> timeout = engine::parseSeconds(list[1].text);
    if (!timeout) return engine::fail("bad timeout \"" + list[1].text + "\": a positive number of seconds like 60s");
    return *timeout;
}

// The step of one script line: starts the drive when the line is reached, then follows it.
engine::StepRun drive(AutopilotDriver& driver, double timeoutSeconds) {
    // The flag is held by value in a mutable lambda, so each script line remembers for itself
    // whether it has started.
    return [&driver, timeoutSeconds, started = false](double elapsedSeconds,
                                                      const engine::StepPrint& print) mutable
               -> engine::Result<engine::StepProgress> {
        if (!started) {
            started = true;
            if (engine::Result<> start = driver.Start(); !start) return engine::fail(start.error());
            return engine::StepProgress::Waiting;
        }
        const AutopilotDriver::Status status = driver.Follow();
        // The finish is checked before the timeout, so a drive that ends just as the limit is
        // reached still succeeds.
        if (status.progress == Autopilot::Progress::Finished) {
            print({{"autopilot", "finished"}, {"seconds", elapsedSeconds}});
            return engine::StepProgress::Done;
        }
        if (status.progress == Autopilot::Progress::Failed) return engine::fail("autopilot failed: " + status.message);
        if (elapsedSeconds + kTimeSlackSeconds < timeoutSeconds) return engine::StepProgress::Waiting;
        // On a timeout the Autopilot is still driving, so it is removed before the step fails;
        // otherwise it would go on working the controls.
        driver.Stop();
        return engine::fail("autopilot did not finish within " + nlohmann::json(timeoutSeconds).dump() + " s");
    };
}
}  // namespace

void RegisterAutopilotModule(engine::Runtime& runtime) {
    // The lambdas below keep this reference, so they may run only while the runtime still owns the
    // system.
    AutopilotDriver& driver = runtime.addSystem(std::make_unique<AutopilotDriver>(runtime));
    runtime.automation().addField("autopilot", [&driver]() -> nlohmann::ordered_json {
        const Autopilot* autopilot = driver.autopilot();
        if (!autopilot) return nullptr;
        return {{"progress", Autopilot::ProgressName(autopilot->progress())},
                {"hold", Autopilot::HoldName(autopilot->hold())},
                {"routeM", autopilot->routeDistanceM()},
                {"routeLengthM", autopilot->routeLengthM()},
                {"seconds", autopilot->drivingSeconds()},
                {"message", autopilot->message()}};
    });
    runtime.automation().addStep("autopilot", [&driver](std::string_view arguments) -> engine::Result<engine::StepRun> {
        engine::Result<double> timeout = parseTimeout(arguments);
        if (!timeout) return engine::fail(timeout.error());
        return drive(driver, timeout.value());
    });
}

}  // namespace game
