#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/text/LocalizeTable.h"

namespace game {

inline constexpr std::string_view kEmptyKeyText = "[EMPTY]";
inline constexpr std::string_view kMissingKeyFormat = "[ERROR KEY {0}]";

// The text of a key: "[EMPTY]" for an empty key, "[ERROR KEY <key>]" when the table lacks it,
// so a missing translation is visible on screen rather than blank.
std::string LookUpText(const TextTable& table, std::string_view key);

// Backslash followed by "n" in a table text means a line break; labels turn it into
// `lineSeparator` when they show the text. Empty in, empty out.
std::string ParceNewLine(std::string_view text, std::string_view lineSeparator = "\n");

// Composite formatting of numbered placeholders: "{0}" takes values[0]; "{{" and "}}" are
// literal braces. Nothing (instead of a half-formatted string) when a placeholder is malformed
// or names a value that is not there; the caller decides what to show.
std::optional<std::string> FormatText(std::string_view format, std::span<const std::string> values);

// How many text keys a composite label needs: the number of distinct placeholders made of an
// opening brace, one digit and a closing brace.
std::size_t CountPlaceholders(std::string_view format);

}  // namespace game
