#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// Text from outside the game (a download) made fit to show on a label or write in the log: valid
// UTF-8 only (a damaged sequence is dropped), every control character and line break a space,
// the ends trimmed, and at most `maxCharacters` characters (code points), so a hostile caption
// can neither forge log lines nor spill over its button.
std::string PlainText(std::string_view text, std::size_t maxCharacters);

// The same, in quotes, for a log line that names what it refuses.
std::string QuotedForLog(std::string_view text, std::size_t maxCharacters = 80);

}  // namespace game
