/*
 * Adds two script steps to the runtime's automation. Each is a factory that checks its argument
 * and returns a run holding its own copy; the run looks up the text service when it is executed
 * and finishes in a single call. A bad argument therefore fails before anything runs, while a
 * missing service shows up only on execution.
 */
#include "game/text/TextSteps.h"

#include "engine/core/LineTokens.h"
#include "engine/core/Runtime.h"
#include "game/text/LocalizationService.h"

namespace game {

namespace {
// The rest of the line, unquoted when it is one quoted word; `what` names it when missing.
engine::Result<std::string> argument(std::string_view arguments, const std::string& step, const std::string& what) {
    engine::Result<std::string> text = engine::parseFreeText(arguments);
    // A parse error passes through unchanged; only text that parsed but is empty gets this
    // message.
    if (text && text->empty()) return engine::fail(step + " needs " + what);
    return text;
}
}  // namespace

void AddTextSteps(engine::Runtime& runtime) {
    engine::Automation& automation = runtime.automation();
    // The runtime is captured by reference here and again in the run, so it must outlive both.
    automation.addStep("text", [&runtime](std::string_view arguments) -> engine::Result<engine::StepRun> {
        engine::Result<std::string> key = argument(arguments, "text", "a text key");
        if (!key) return engine::fail(key.error());
        // The key is moved into the run because `arguments` is just a view, whose characters may
        // be gone by the time the run executes.
        return engine::StepRun([&runtime, key = std::move(key.value())](double, const engine::StepPrint& print)
                                   -> engine::Result<engine::StepProgress> {
            LocalizationService* service = LocalizationService::Instance(runtime);
            if (!service) return engine::fail("text: the text service could not start");
            print({{"key", key}, {"text", service->GetTextByKey(key)}});
            return engine::StepProgress::Done;
        });
    });
    automation.addStep("language", [&runtime](std::string_view arguments) -> engine::Result<engine::StepRun> {
        engine::Result<std::string> name = argument(arguments, "language", "a language name");
        if (!name) return engine::fail(name.error());
        return engine::StepRun([&runtime, name = std::move(name.value())](double, const engine::StepPrint&)
                                   -> engine::Result<engine::StepProgress> {
            LocalizationService* service = LocalizationService::Instance(runtime);
            if (!service) return engine::fail("language: the text service could not start");
            service->SetLocalizationProperty(name);  // stores the choice and notifies the labels
            // The switch itself reports nothing, so the name in force is compared with the
            // request. If a language has no table and English takes over, the two differ: the step
            // fails, yet English stays on show.
            if (service->Localization() != name)
                return engine::fail("language: no text table for " + name + "; " + service->Localization() +
                                    " is shown");
            return engine::StepProgress::Done;
        });
    });
}

}  // namespace game
