/*
 * Plays scripts against FakeHost and checks what the runner did, printed and returned, and on
 * which frame. play parses the text together with a few pretend game steps, then alternates tick
 * and runFrame until the runner exits or a frame limit is reached. Most of the behaviour is laid
 * out as rows of one table; the tests that call tick themselves look at status, position and error
 * message between frames. No real time passes: seconds come from the host's frame length, so the
 * frame counts do not depend on the machine.
 */
#include "engine/app/ScriptRunner.h"

#include "engine/app/Script.h"
#include "engine/core/LineTokens.h"
#include "tests/engine/app/FakeHost.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

using fakes::FakeHost;

// What a run left behind, kept after its runner is gone. A status of Continue means that the frame
// limit cut the run off before the script ended.
struct PlayResult {
    RunStatus status = RunStatus::Continue;
    int frames = 0;
    std::vector<std::string> out;
    std::vector<std::string> errors;
    std::vector<std::string> calls;
};

// Steps of a pretend game, recorded by the host like its own requests:
//   say TEXT    prints {"say":TEXT}; "say BROKEN" prints bytes that are not UTF-8, "say NOPE" fails
//   drive Ns    waits until N seconds of frame time have passed since its line, then prints them
//   crash Ns    waits, then fails once N seconds have passed
Automation pretendGame(FakeHost& host) {
    // A step has two stages. The outer function receives the line's arguments and may refuse them;
    // the StepRun it returns does the work and is called with the elapsed time until it reports
    // Done or fails. The lambdas hold the host by reference, so it has to outlive the steps.
    Automation game;
    game.addStep("say", [&host](std::string_view arguments) -> Result<StepRun> {
        // The arguments come as a view, so they are copied into a string that the returned step
        // can own.
        std::string text(trimSpaces(arguments));
        return StepRun([&host, text](double, const StepPrint& print) -> Result<StepProgress> {
            // Fails before record, so a refused "say" leaves nothing in the calls, which the NOPE
            // row relies on.
            if (text == "NOPE") return fail("no text NOPE");
            host.record("say " + text);
            // The bytes ff and fe never occur in valid UTF-8, and dumping them strictly would
            // throw. The runner has to write U+FFFD for each of them, which is the ef bf bd seen
            // twice in the expected output.
            print({{"say", text == "BROKEN" ? std::string("\xff\xfe") : text}});
            return StepProgress::Done;
        });
    });
    for (const char* name : {"drive", "crash"}) {
        // Worked out once per name and captured by value, because the loop variable is gone by the
        // time the step runs.
        const bool crashes = std::string_view(name) == "crash";
        game.addStep(name, [&host, crashes](std::string_view arguments) -> Result<StepRun> {
            std::optional<double> seconds = parseSeconds(trimSpaces(arguments));
            if (!seconds) return fail("needs seconds");
            return StepRun([&host, crashes, until = *seconds](double elapsed, const StepPrint& print)
                               -> Result<StepProgress> {
                // Recorded before the check, so the log shows each call the runner makes, the
                // waiting ones as well as the last.
                host.record((crashes ? "crash " : "drive ") + FakeHost::number(elapsed));
                // The end is inclusive. With frames of 0.25 s, "drive 1s" waits at 0, 0.25, 0.5
                // and 0.75 and finishes at 1.0, on frame 4. Quarters add up exactly in binary, so
                // rounding cannot shift that frame.
                if (elapsed < until) return StepProgress::Waiting;
                if (crashes) return fail("crashed after " + FakeHost::number(elapsed) + " s");
                print({{"drove", elapsed}});
                return StepProgress::Done;
            });
        });
    }
    return game;
}

// The main loop in miniature: tick between frames until the runner exits.
PlayResult play(const std::string& text, FakeHost& host, int frameLimit = 10'000) {
    Automation game = pretendGame(host);
    // The parser is given the pretend game so that say, drive and crash count as steps beside the
    // built-in ones.
    ScriptParse parsed = parseScript(text, &game);
    EXPECT_TRUE(parsed.ok()) << parsed.error.text();
    PlayResult run;
    // run is declared before the runner because both callbacks write into it by reference. The
    // lines arrive as views, so emplace_back copies them into strings.
    ScriptRunner runner(std::move(parsed.lines), host,
                        {.out = [&](std::string_view line) { run.out.emplace_back(line); },
                         .error = [&](std::string_view line) { run.errors.emplace_back(line); }});
    while ((run.status = runner.tick()) == RunStatus::Continue && host.frame < frameLimit) host.runFrame();
    // The loop ticks before it moves the frame on, so a script that ends in its first tick leaves
    // 0 here. The frame limit keeps a script that never ends from hanging the test.
    run.frames = host.frame;
    run.calls = host.calls;
    return run;
}

// A script with its whole expected trace, so an extra call, line or error fails the row as surely
// as a missing one. A row that leaves out frameSeconds runs at 60 frames per second.
struct RunCase {
    const char* name;
    std::string script;
    RunStatus status;
    int frames;
    std::vector<std::string> calls;
    std::vector<std::string> out;
    std::vector<std::string> errors;
    double frameSeconds = 1.0 / 60.0;
};

// At 1/60 s a frame, "wait 1.5s" takes 90 frames, and 0.01 s, less than one frame, still takes 1.
// An until counts its timeout from its own line: after "wait 1", 0.5 s adds 30 frames, so that
// script fails on frame 31. Errors name the line in the script text, comments included, which is
// why the click after "click A" and "# comment" is reported as script:3.
TEST(ScriptRunner, PlaysScriptsAgainstAHost) {
    // expect allows numbers a small tolerance, so 0.100000001490116 passes for 0.1, but 12 does
    // not pass for 12.001. The text "100" is never equal to the number 100. The state row lists
    // its keys in alphabetical order because stateAt returns a plain nlohmann::json, which sorts
    // them before the host turns the result into an ordered one.
    const RunCase cases[] = {
        {"empty script ends at once", "", RunStatus::ExitSuccess, 0, {}, {}, {}},
        {"steps between two frames run together",
         "click A\npress B\nrelease B\nwait 1\nclick C",
         RunStatus::ExitSuccess,
         1,
         {"frame 0: click A", "frame 0: press B", "frame 0: release B", "frame 1: click C"},
         {},
         {}},
        {"wait counts frames", "wait 3\nclick A", RunStatus::ExitSuccess, 3, {"frame 3: click A"}, {}, {}},
        {"wait 0 waits for nothing", "wait 0\nclick A", RunStatus::ExitSuccess, 0, {"frame 0: click A"}, {}, {}},
        {"wait seconds at 60 fps", "wait 1.5s\nclick A", RunStatus::ExitSuccess, 90, {"frame 90: click A"}, {}, {}},
        {"a part of a frame is a whole frame", "wait 0.01s\nclick A", RunStatus::ExitSuccess, 1,
         {"frame 1: click A"}, {}, {}},
        {"until waits for the state", "until scene == 1 timeout 5s\nclick A", RunStatus::ExitSuccess, 3,
         {"frame 3: click A"}, {}, {}},
        {"until that already holds takes no frame", "until coins >= 100 timeout 1s\nclick A",
         RunStatus::ExitSuccess, 0, {"frame 0: click A"}, {}, {}},
        {"until gives up after its timeout",
         "wait 1\nuntil scene == 2 timeout 0.5s\nclick A",
         RunStatus::ExitFailure,
         31,
         {},
         {},
         {"script:2: timed out after 0.5 s waiting for scene == 2 (scene is 1)"}},
        {"a missing field never holds",
         "until car.speed > 1 timeout 0.1s",
         RunStatus::ExitFailure,
         6,
         {},
         {},
         {"script:1: timed out after 0.1 s waiting for car.speed > 1 (the state has no car.speed)"}},
        {"until active waits for the object", "until active Canvas/Panel timeout 1s\nclick A",
         RunStatus::ExitSuccess, 2, {"frame 2: click A"}, {}, {}},
        {"until inactive holds once the object is gone", "until inactive Canvas/Loading timeout 1s\nclick A",
         RunStatus::ExitSuccess, 4, {"frame 4: click A"}, {}, {}},
        {"a failed click stops the script",
         "click A\n# comment\nclick Canvas/Missing\nclick B",
         RunStatus::ExitFailure,
         0,
         {"frame 0: click A"},
         {},
         {"script:3: no object Canvas/Missing"}},
        {"input steps reach the host",
         "pointer down 10 20.5\npointer drag 30 40\npointer up 30 40\nkey Left Ctrl down\ntilt 0 -9.5 1",
         RunStatus::ExitSuccess,
         0,
         {"frame 0: pointer down 10.0 20.5", "frame 0: pointer drag 30.0 40.0", "frame 0: pointer up 30.0 40.0",
          "frame 0: key Left Ctrl down", "frame 0: tilt 0.0 -9.5 1.0"},
         {},
         {}},
        {"an unknown key fails", "key Bogus down", RunStatus::ExitFailure, 0, {}, {},
         {"script:1: unknown key Bogus"}},
        {"get prints path, field and value", "get Canvas/Coins Text.text\nget Car Rigidbody.speed",
         RunStatus::ExitSuccess, 0, {},
         {R"({"path":"Canvas/Coins","field":"Text.text","value":"100"})",
          R"({"path":"Car","field":"Rigidbody.speed","value":12})"},
         {}},
        {"get of a missing field fails", "get Car Wheel.radius", RunStatus::ExitFailure, 0, {}, {},
         {"script:1: no field Wheel.radius on Car"}},
        {"expect passes silently, floats within tolerance",
         "expect Canvas/Coins Text.text \"100\"\nexpect Car Rigidbody.mass 0.1\nexpect Car Rigidbody.speed 12.0",
         RunStatus::ExitSuccess, 0, {}, {}, {}},
        {"expect reports both values", "expect Canvas/Coins Text.text \"90\"", RunStatus::ExitFailure, 0, {}, {},
         {R"(script:1: Canvas/Coins Text.text is "100", expected "90")"}},
        {"expect does not turn a string into a number", "expect Canvas/Coins Text.text 100",
         RunStatus::ExitFailure, 0, {}, {}, {R"(script:1: Canvas/Coins Text.text is "100", expected 100)"}},
        {"expect a number off by more than the tolerance", "expect Car Rigidbody.speed 12.001",
         RunStatus::ExitFailure, 0, {}, {}, {"script:1: Car Rigidbody.speed is 12, expected 12.001"}},
        {"state prints one line", "wait 2\nstate", RunStatus::ExitSuccess, 2, {},
         {R"({"coins":100,"frame":2,"gameType":"Drift","scene":0})"}, {}},
        {"tree prints the lines", "tree\ntree Canvas", RunStatus::ExitSuccess, 0, {},
         {R"({"path":"Canvas"})", R"({"path":"Canvas/Play"})", R"({"path":"Canvas"})", R"({"path":"Canvas/Play"})"}, {}},
        {"tree of a missing object fails", "tree Nowhere", RunStatus::ExitFailure, 0, {}, {},
         {"script:1: no object Nowhere"}},
        {"a game step prints its lines", "say Play", RunStatus::ExitSuccess, 0, {"frame 0: say Play"},
         {R"({"say":"Play"})"}, {}},
        {"bad UTF-8 from the game is replaced, not thrown", "say BROKEN", RunStatus::ExitSuccess, 0,
         {"frame 0: say BROKEN"}, {"{\"say\":\"\xef\xbf\xbd\xef\xbf\xbd\"}"}, {}},
        {"a game step's failure is its message", "say NOPE\nclick A", RunStatus::ExitFailure, 0, {}, {},
         {"script:1: no text NOPE"}},
        {"game steps and screenshots between two frames run together", "say Hi\nscreenshot out/a b.png",
         RunStatus::ExitSuccess, 0, {"frame 0: say Hi", "frame 0: screenshot out/a b.png"},
         {R"({"say":"Hi"})"}, {}},
        {"quit ends the script early", "click A\nquit\nclick B", RunStatus::ExitSuccess, 0,
         {"frame 0: click A", "frame 0: quit"}, {}, {}},
        {"a waiting game step is called after every frame with the frame time since its line",
         "drive 1s\nclick A",
         RunStatus::ExitSuccess,
         4,
         {"frame 0: drive 0.0", "frame 1: drive 0.25", "frame 2: drive 0.5", "frame 3: drive 0.75",
          "frame 4: drive 1.0", "frame 4: click A"},
         {R"({"drove":1.0})"},
         {},
         0.25},
        {"a waiting game step may fail later, and nothing after it runs",
         "crash 0.5s\nclick A",
         RunStatus::ExitFailure,
         2,
         {"frame 0: crash 0.0", "frame 1: crash 0.25", "frame 2: crash 0.5"},
         {},
         {"script:1: crashed after 0.5 s"},
         0.25},
        {"a broken frame time does not count, frames still do",
         "wait 2\nclick A",
         RunStatus::ExitSuccess,
         2,
         {"frame 2: click A"},
         {},
         {},
         std::numeric_limits<double>::quiet_NaN()},
    };
    for (const RunCase& c : cases) {
        // A new host for each row starts again at frame 0 with an empty log, so no row can affect
        // the next.
        FakeHost host;
        // Has to be set before play starts ticking. One row puts NaN here: added to a clock it
        // would make the sum NaN for good, and comparisons with it would then be false. The runner
        // must leave such a frame out of its time, while "wait 2" still counts it as a frame.
        host.frameSeconds = c.frameSeconds;
        PlayResult run = play(c.script, host);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.frames, c.frames) << c.name;
        EXPECT_EQ(run.calls, c.calls) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.errors, c.errors) << c.name;
    }
}

TEST(ScriptRunner, TimeoutMessageShortensALargeValue) {
    FakeHost host;
    // 500 sevens make 1001 characters of JSON: 500 digits, 499 commas and 2 brackets. Quoting the
    // value whole would break the limit of 300 checked below.
    host.stateAt = [](int) { return nlohmann::json{{"levels", std::vector<int>(500, 7)}}; };
    PlayResult run = play("until levels == 1 timeout 0.05s", host);
    // ASSERT, because errors[0] is read next and would not exist in an empty list.
    ASSERT_EQ(run.errors.size(), 1u);
    const std::string& message = run.errors[0];
    EXPECT_EQ(message.rfind("script:1: timed out after 0.05 s waiting for levels == 1 (levels is [7,7,", 0), 0u)
        << message;
    // The beginning is compared word for word, but the end only has to show the cut. The exact
    // length kept may change as long as the message stays under the limit.
    EXPECT_EQ(message.substr(message.size() - 4), "...)");
    EXPECT_LT(message.size(), 300u);
}

// Once a script has failed, further ticks must change nothing: the same status comes back, the
// error is not reported again and "click B" never runs.
TEST(ScriptRunner, KeepsItsExitOnceReached) {
    FakeHost host;
    ScriptParse parsed = parseScript("click A\nclick Canvas/Missing\nclick B");
    ASSERT_TRUE(parsed.ok());
    int errors = 0;
    // This script prints nothing, so it can do without an output callback. The lines are copied
    // into the runner here, not moved as in play.
    ScriptRunner runner(parsed.lines, host, {.out = nullptr, .error = [&](std::string_view) { ++errors; }});
    EXPECT_EQ(runner.tick(), RunStatus::ExitFailure);
    EXPECT_EQ(runner.tick(), RunStatus::ExitFailure);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"frame 0: click A"});
    EXPECT_EQ(runner.errorMessage(), "script:2: no object Canvas/Missing");
    // The position stays on the line that failed. It counts from 0, while the message counts from
    // 1, so position 1 and "script:2" mean the same click.
    EXPECT_EQ(runner.position(), 1u);
    EXPECT_EQ(exitCodeOf(runner.status()), 1);
}

TEST(ScriptRunner, ReportsWhereItWaits) {
    FakeHost host;
    ScriptParse parsed = parseScript("wait 2\nstate");
    ASSERT_TRUE(parsed.ok());
    std::vector<std::string> out;
    ScriptRunner runner(parsed.lines, host, {.out = [&](std::string_view l) { out.emplace_back(l); }, .error = nullptr});
    // Frame 0: the wait has only begun, so the runner stays on its first line and asks for another
    // frame.
    EXPECT_EQ(runner.tick(), RunStatus::Continue);
    EXPECT_EQ(runner.position(), 0u);
    host.runFrame();
    EXPECT_EQ(runner.tick(), RunStatus::Continue);
    host.runFrame();
    // Two frames have now passed. The wait ends and "state" runs within this same tick, since it
    // needs no frame of its own.
    EXPECT_EQ(runner.tick(), RunStatus::ExitSuccess);
    // After success the position equals the number of lines, one past the last index.
    EXPECT_EQ(runner.position(), 2u);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(exitCodeOf(runner.status()), 0);
    EXPECT_TRUE(runner.errorMessage().empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Two clocks are at work. A wait in seconds adds up gameFrameSeconds, which follows timeScale,
// while the timeout of an until adds up frameTimeSeconds, which does not. Each part uses its own
// host, because play carries on from the host's current frame and log.
TEST(ScriptRunner, WaitInSecondsCountsGameTimeButTimeoutsCountFrameTime) {
    FakeHost paused;
    paused.timeScale = 0.0;
    // At timeScale 0 no game time is added, so the wait cannot end by itself. The limit of 600
    // frames, 10 s of frame time, stops the loop instead.
    PlayResult waiting = play("wait 0.5s\nclick A", paused, 600);
    EXPECT_EQ(waiting.status, RunStatus::Continue);  // never ends while paused
    EXPECT_TRUE(waiting.calls.empty());

    FakeHost stillPaused;
    stillPaused.timeScale = 0.0;
    PlayResult timedOut = play("until scene == 2 timeout 0.5s", stillPaused);
    EXPECT_EQ(timedOut.status, RunStatus::ExitFailure);
    // 0.5 s of frame time is 30 frames of 1/60 s, although no game time has passed. A script
    // waiting on a paused game therefore still fails instead of hanging.
    EXPECT_EQ(timedOut.frames, 30);

    FakeHost slow;
    slow.timeScale = 0.5;
    PlayResult halfSpeed = play("wait 0.5s\nclick A", slow);
    // At half speed a frame adds 1/120 s of game time, so 0.5 s takes 60 frames where full speed
    // would take 30.
    EXPECT_EQ(halfSpeed.calls, std::vector<std::string>{"frame 60: click A"});
}

}  // namespace
}  // namespace engine
