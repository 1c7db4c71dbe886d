#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/ScriptStep.h"
#include "engine/core/Automation.h"
#include "engine/core/Result.h"

namespace engine {

struct ScriptError {
    int lineNumber = 0;
    std::string message;

    // "script:LINE: message", the line printed on stderr.
    std::string text() const;
};

struct ScriptParse {
    std::vector<ScriptLine> lines;
    ScriptError error;  // lineNumber 0: no error

    bool ok() const { return error.lineNumber == 0; }
};

// Parses the whole script up front, so a typo on the last line fails before any frame runs.
// Stops at the first malformed line. A line whose first non-blank character is '#' is a
// comment; '#' elsewhere is ordinary text (object names and texts may hold it). A word that
// is none of the language's own steps is looked up among the game's (`game`, when given),
// whose parser checks the rest of the line.
ScriptParse parseScript(std::string_view text, const Automation* game = nullptr);

// One line on its own (used by the parser; handy for a console): the step, or nothing for a
// blank or comment line.
Result<std::optional<ScriptStep>> parseStepLine(std::string_view line, const Automation* game = nullptr);

// Bounds for hostile or mistaken input.
inline constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxScriptLineBytes = 8 * 1024;
inline constexpr long long kMaxWaitFrames = 100'000'000;

}  // namespace engine
