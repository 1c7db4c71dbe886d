#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// What a step of the game's own has come to after a call: finished, or waiting for frames.
enum class StepProgress { Done, Waiting };

// Prints one JSON object as a line of the script's output.
using StepPrint = std::function<void(const nlohmann::ordered_json& line)>;

// One line's game step, made when the script is read. The runner calls it when the script
// reaches the line, and again after every frame for as long as it answers Waiting, with the
// frame time (unscaled by the time scale) since the line was reached. A failure's message
// becomes "script:LINE: message" and ends the script.
using StepRun = std::function<Result<StepProgress>(double elapsedSeconds, const StepPrint& print)>;

// Reads a game step's arguments (the rest of its line, untrimmed) when the script is read, so
// a mistake in them stops the script before its first frame.
using StepParser = std::function<Result<StepRun>(std::string_view arguments)>;

// What the game adds to the automation scripts, in one place the runtime holds: fields of the
// `state` line and steps of its own.
//
//     automation.addField("coins", [&] { return nlohmann::ordered_json(balance()); });
//     automation.addStep("text", [&](std::string_view arguments) -> Result<StepRun> { ... });
class Automation {
public:
    using FieldProvider = std::function<nlohmann::ordered_json()>;

    // A field of the state line, after the fields added before it; adding a name again
    // replaces its provider in place. A provider that returns null leaves the field out.
    void addField(std::string name, FieldProvider provider);
    // A field that stays in the line when its provider returns null: "focus": null says there
    // is no focus, not that nobody tracks it.
    void addNullableField(std::string name, FieldProvider provider);
    void removeField(const std::string& name);
    nlohmann::ordered_json state() const;

    // A step named by the first word of its line. The script language's own steps are looked
    // up first, so a game step cannot take the name of one; adding a name again replaces it.
    void addStep(std::string name, StepParser parser);
    // nullptr when no step of that name was added.
    const StepParser* step(std::string_view name) const;

private:
    struct Field {
        FieldProvider provider;
        bool showsNull = false;
    };
    std::vector<std::pair<std::string, Field>> fields_;
    std::vector<std::pair<std::string, StepParser>> steps_;
};

}  // namespace engine
