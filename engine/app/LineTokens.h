#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One word of a script line. A word in double quotes may hold spaces; inside it a backslash
// before a quote or a backslash stands for that character. `begin`/`end` index the raw line
// so a step can take "the rest of the line" after some words.
struct LineToken {
    std::string text;
    bool quoted = false;
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct LineTokens {
    std::vector<LineToken> tokens;
    std::string error;

    bool ok() const { return error.empty(); }
};

LineTokens tokenizeLine(std::string_view line);

std::string_view trimSpaces(std::string_view text);

// A free-text argument (a path, a file, a key name): the trimmed text itself, or, when it is
// one quoted word, its unquoted contents. Empty result + error text when malformed.
struct FreeText {
    std::string text;
    std::string error;

    bool ok() const { return error.empty(); }
};
FreeText parseFreeText(std::string_view raw);

// Strict number parsing: the whole word, finite, no leading '+'.
std::optional<double> parseFiniteNumber(std::string_view word);

}  // namespace engine
