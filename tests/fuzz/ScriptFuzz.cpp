// libFuzzer target for the automation script reader: any bytes as a whole script, with a game
// field and a game step registered as the game registers its own. Whatever the text, the parse
// ends with the lines or with one "script:LINE: message".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::Automation game = [] {
        engine::Automation automation;
        automation.addField("coins", [] { return nlohmann::ordered_json(0); });
        automation.addStep("text", [](std::string_view arguments) -> engine::Result<engine::StepRun> {
            if (arguments.find_first_not_of(' ') == std::string_view::npos) return engine::fail("text needs a key");
            return engine::StepRun([](double, const engine::StepPrint&) -> engine::Result<engine::StepProgress> {
                return engine::StepProgress::Done;
            });
        });
        return automation;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ScriptParse parse = engine::parseScript(text, &game);
    if (!parse.ok()) {
        const std::string line = parse.error.text();
        if (!line.starts_with("script:") || line.find('\n') != std::string::npos) __builtin_trap();
    }
    return 0;
}
