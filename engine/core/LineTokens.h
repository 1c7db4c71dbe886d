#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// The words of an automation script line, for the script language's own steps and for the
// steps a game adds (Automation.h), so that both read their arguments alike.

// One word of a script line. A word in double quotes may hold spaces; inside it a backslash
// before a quote or a backslash stands for that character. `begin`/`end` index the raw line
// so a step can take "the rest of the line" after some words.
struct LineToken {
    std::string text;
    bool quoted = false;
    std::size_t begin = 0;
    std::size_t end = 0;
};

Result<std::vector<LineToken>> tokenizeLine(std::string_view line);

std::string_view trimSpaces(std::string_view text);

// A free-text argument (a path, a file, a key name): the trimmed text itself, or, when it is
// one quoted word, its unquoted contents.
Result<std::string> parseFreeText(std::string_view raw);

// Strict number parsing: the whole word, finite, no leading '+'.
std::optional<double> parseFiniteNumber(std::string_view word);

// The longest duration a script may name, in seconds.
inline constexpr double kMaxScriptSeconds = 1'000'000;

// "1.5s" -> 1.5; nothing for a missing 's', zero, a negative or more than kMaxScriptSeconds.
std::optional<double> parseSeconds(std::string_view word);

}  // namespace engine
