/*
 * Tests the "autopilot" automation step in its two stages. Parsing the argument text gives either
 * a runnable step or an error; calling that step with a time and a print callback starts the
 * drive. Parsing needs no car, so a missing one shows up only at the second stage.
 */
#include "game/autopilot/AutopilotModule.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "game/autopilot/AutopilotDriver.h"

namespace game {
namespace {

class AutopilotStepTest : public ::testing::Test {
protected:
    AutopilotStepTest() : runtime(engine::RuntimeConfig{}, log) {
        log.setQuiet(true);
        RegisterAutopilotModule(runtime);
    }
    // An unregistered step is reported with an error of its own, which none of the expected parse
    // messages match.
    engine::Result<engine::StepRun> read(std::string_view arguments) {
        const engine::StepParser* parser = runtime.automation().step("autopilot");
        if (!parser) return engine::fail("no autopilot step");
        return (*parser)(arguments);
    }

    // Declared before the runtime, which is constructed with it and destroyed ahead of it.
    engine::Log log;
    engine::Runtime runtime;
};

TEST_F(AutopilotStepTest, TakesOnlyATimeoutInSeconds) {
    struct Case {
        const char* arguments;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {"", ""},
        {"  ", ""},
        {" timeout 120s", ""},
        {" timeout 0.5s", ""},
        {" 60s", "autopilot takes only \"timeout Ns\""},
        {" timeout", "autopilot takes only \"timeout Ns\""},
        {" timeout 60s more", "autopilot takes only \"timeout Ns\""},
        {" timeout -3s", "bad timeout \"-3s\": a positive number of seconds like 60s"},
        {" timeout 0s", "bad timeout \"0s\": a positive number of seconds like 60s"},
        {" timeout 60", "bad timeout \"60\": a positive number of seconds like 60s"},
        {" \"timeout", "unterminated quoted text"},
    };
    for (const Case& c : cases) {
        engine::Result<engine::StepRun> step = read(c.arguments);
        EXPECT_EQ(step.ok(), std::string(c.error).empty()) << c.arguments;
        // A successful result is expected to give an empty error text, so the same comparison
        // serves both kinds of case.
        EXPECT_EQ(step.error(), c.error) << c.arguments;
    }
}

TEST_F(AutopilotStepTest, FailsAtOnceWithoutAPlayersCarAndLeavesTheStateLineAlone) {
    engine::Result<engine::StepRun> step = read(" timeout 5s");
    ASSERT_TRUE(step.ok()) << step.error();
    int printed = 0;
    // Started at time 0.0 with a callback that only counts, to show that failing prints nothing.
    engine::Result<engine::StepProgress> started = step.value()(0.0, [&](const nlohmann::ordered_json&) { ++printed; });
    EXPECT_FALSE(started.ok());
    EXPECT_EQ(started.error(), "autopilot: no player's car in this scene");
    EXPECT_EQ(printed, 0);
    EXPECT_FALSE(runtime.automation().state().contains("autopilot"));
    // Stops the test here if the service is missing, since the next line dereferences it.
    ASSERT_NE(runtime.service<AutopilotDriver>(), nullptr);
    EXPECT_EQ(runtime.service<AutopilotDriver>()->Follow().progress, Autopilot::Progress::Failed);
}

}  // namespace
}  // namespace game
