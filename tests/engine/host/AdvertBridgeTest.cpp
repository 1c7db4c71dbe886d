/*
 * Drives an advert bridge with different hosts and watches what reaches the game. A call goes
 * through the bridge to its host, and what the host answers is held until a frame starts, then
 * sent by object and method name to an answerer, which adds it to the heard list. The later tests
 * come in through the automation step named host, where a script supplies the answer and it
 * arrives without a frame.
 */
#include <gtest/gtest.h>

#include "engine/host/ScriptedAdvertHost.h"
#include "engine/host/SilentAdvertHost.h"
#include "tests/engine/host/HostFixture.h"

namespace engine::testing {
namespace {

// Answers every call on the spot, as a host whose answer is ready at once would.
class EagerHost : public AdvertHost {
public:
    std::string_view kind() const override { return "eager"; }
    bool asksConsent() const override { return false; }
    Result<> call(Runtime&, std::string_view method, const std::vector<std::string>& arguments) override {
        // Refuses before answering, so a failed call leaves no answer waiting.
        if (method == "Missing") return fail("no such method");
        // The first argument picks the object that is answered, A when there is none, and the
        // called method comes back as the text: Show without arguments becomes A.Watched(Show).
        answer(HostAnswer{arguments.empty() ? "A" : arguments[0], "Watched", std::string(method)});
        return {};
    }
};

TEST_F(HostTest, AnAnswerWaitsForTheStartOfTheNextFrame) {
    AdvertBridge& bridge = addBridge(std::make_unique<EagerHost>());
    answerer("A");
    ASSERT_TRUE(bridge.call(*runtime, "Show", {}));
    EXPECT_TRUE(heard.empty()) << "nothing reaches the game in the middle of its own call";
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"A.Watched(Show)"}));
    frame();
    EXPECT_EQ(heard.size(), 1u) << "delivered once";
}

TEST_F(HostTest, AnAnswerNobodyTakesIsLoggedAndDropped) {
    AdvertBridge& bridge = addBridge(std::make_unique<EagerHost>());
    answerer("A");
    // No object called Nobody exists, so the call itself succeeds and the answer finds no taker a
    // frame later.
    ASSERT_TRUE(bridge.call(*runtime, "Show", {"Nobody"}));
    frame();
    EXPECT_TRUE(heard.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "advert host: nothing answers Nobody.Watched");
    // A parameterless operation is no answer: a host cannot call one by sending it text.
    bridge.deliver(*runtime, HostAnswer{"A", "Ping", ""});
    EXPECT_TRUE(heard.empty());
}

TEST_F(HostTest, TheBridgeKeepsTheLastTwentyCallsTakenOrNot) {
    AdvertBridge& bridge = addBridge(std::make_unique<EagerHost>());
    answerer("A");
    EXPECT_FALSE(bridge.call(*runtime, "Missing", {}));
    // M0 to M23 are 24 calls, so the newest twenty begin at M4. The empty third argument still
    // leaves its comma in the record.
    for (int i = 0; i < 24; ++i) (void)bridge.call(*runtime, "M" + std::to_string(i), {"A", "b c", ""});
    ASSERT_EQ(bridge.recentCalls().size(), AdvertBridge::kRecentCalls);
    EXPECT_EQ(bridge.recentCalls().front(), "M4(A,b c,)");
    EXPECT_EQ(bridge.recentCalls().back(), "M23(A,b c,)");
}

TEST_F(HostTest, TheScriptedHostRecordsEveryCallAndAnswersNothing) {
    auto owned = std::make_unique<ScriptedAdvertHost>();
    // Taken before ownership moves to the bridge. The host object stays where it is, so the
    // reference remains usable for as long as the bridge keeps it.
    ScriptedAdvertHost& host = *owned;
    AdvertBridge& bridge = addBridge(std::move(owned));
    answerer("A");
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(bridge.call(*runtime, "GetCoinsVideo", {}));
    frame(3);
    EXPECT_TRUE(heard.empty());
    // More calls than the bridge remembers: the host's own list is not cut to the last twenty.
    EXPECT_EQ(host.calls().size(), 25u);
    EXPECT_EQ(host.calls()[0], "GetCoinsVideo()");
    EXPECT_TRUE(host.asksConsent());
}

struct StepCase {
    const char* arguments;
    const char* heardOrError;  // what the answerer heard, or the start of the parse error
    bool parses;
};

TEST_F(HostTest, TheHostStepReadsObjectMethodAndArgumentAndAnswersAtOnce) {
    AdvertBridge& bridge = addBridge(std::make_unique<ScriptedAdvertHost>());
    addHostStep(runtime->automation(), *runtime, bridge);
    answerer("A");
    answerer("Two words");
    const StepParser* parser = runtime->automation().step("host");
    ASSERT_NE(parser, nullptr);
    const StepCase cases[] = {
        {"A Watched", "A.Watched()", true},
        {"A Watched -1", "A.Watched(-1)", true},
        {"\"Two words\" Watched \"x y\"", "Two words.Watched(x y)", true},
        {"A", "host needs OBJECT METHOD [ARGUMENT]", false},
        {"", "host needs OBJECT METHOD [ARGUMENT]", false},
        {"A Watched x y", "host needs OBJECT METHOD [ARGUMENT]", false},
        {"\"A Watched", "host: unterminated quoted text", false},
        {"\"\" Watched", "host: the object and the method need names", false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The rows share one list, and each good row expects exactly one entry in it.
        heard.clear();
        Result<StepRun> run = (*parser)(c.arguments);
        ASSERT_EQ(run.ok(), c.parses) << run.error();
        if (!c.parses) {
            // Searching backwards from position 0 can match at the start alone, so the parser may
            // add detail after the expected words.
            EXPECT_EQ(run.error().rfind(c.heardOrError, 0), 0u) << run.error();
            continue;
        }
        // The parser hands back a step that can be run. A single call has to finish it, with no
        // frame in between to deliver the answer.
        Result<StepProgress> done = run.value()(0.0, [](const nlohmann::ordered_json&) {});
        ASSERT_TRUE(done);
        EXPECT_EQ(done.value(), StepProgress::Done);
        EXPECT_EQ(heard, (std::vector<std::string>{c.heardOrError})) << "delivered within the step, no frame passed";
    }
}

TEST_F(HostTest, OnlyTheScriptedHostLetsAScriptAnswerForIt) {
    AdvertBridge& bridge = addBridge(std::make_unique<SilentAdvertHost>());
    addHostStep(runtime->automation(), *runtime, bridge);
    // The step is registered whatever the host is, so the refusal comes from parsing and a script
    // fails before its step runs.
    Result<StepRun> run = (*runtime->automation().step("host"))("ADManager Video_CallBack");
    ASSERT_FALSE(run);
    EXPECT_EQ(run.error(), "host: answers come from the script only with --advert-host script (the host is silent)");
}

}  // namespace
}  // namespace engine::testing
