/*
 * Records advert calls as text and lets a script play the host's part. A `host` line is checked in
 * full when it is parsed, and the step it yields passes the prepared answer to the bridge when
 * run.
 */
#include "engine/host/ScriptedAdvertHost.h"

#include "engine/core/Automation.h"
#include "engine/core/LineTokens.h"
#include "engine/core/Runtime.h"
#include "engine/host/AdvertBridge.h"

namespace engine {

Result<> ScriptedAdvertHost::call(Runtime&, std::string_view method, const std::vector<std::string>& arguments) {
    calls_.push_back(describeCall(method, arguments));
    return {};
}

void addHostStep(Automation& automation, Runtime& runtime, AdvertBridge& bridge) {
    automation.addStep("host", [&runtime, &bridge](std::string_view arguments) -> Result<StepRun> {
        if (bridge.hostKind() != "script")
            return fail("host: answers come from the script only with --advert-host script (the host is " +
                        std::string(bridge.hostKind()) + ")");
        Result<std::vector<LineToken>> words = tokenizeLine(arguments);
        if (!words) return fail("host: " + words.error());
        if (words->size() < 2 || words->size() > 3)
            return fail("host needs OBJECT METHOD [ARGUMENT], with names that hold spaces in quotes");
        // `host Front Watched` has two words, so its argument is the empty string.
        HostAnswer answer{(*words)[0].text, (*words)[1].text, words->size() == 3 ? (*words)[2].text : std::string()};
        if (answer.objectName.empty() || answer.method.empty()) return fail("host: the object and the method need names");
        // The step owns its answer, since the parsed words are gone by the time it runs. Runtime
        // and bridge are held by reference and must outlive it.
        return StepRun([&runtime, &bridge, answer = std::move(answer)](double, const StepPrint&) -> Result<StepProgress> {
            bridge.deliver(runtime, answer);
            return StepProgress::Done;
        });
    });
}

}  // namespace engine
