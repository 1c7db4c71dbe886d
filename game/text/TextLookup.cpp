/*
 * Produces the strings that labels show: a key's text or a visible marker, line breaks from their
 * two-character form, and formats with their placeholders filled. The functions keep no state and
 * return new strings. FormatText works in one pass and gives up at the first fault, so a caller
 * gets a complete text or none.
 */
#include "game/text/TextLookup.h"

#include <set>

namespace game {

std::string LookUpText(const TextTable& table, std::string_view key) {
    if (key.empty()) return std::string(kEmptyKeyText);
    const auto found = table.find(key);
    if (found != table.end()) return found->second;
    std::string missing = "[ERROR KEY ";
    missing.append(key);
    missing.push_back(']');
    return missing;
}

std::string ParceNewLine(std::string_view text, std::string_view lineSeparator) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end, or before another letter, is kept as it stands.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.append(lineSeparator);
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::optional<std::string> FormatText(std::string_view format, std::span<const std::string> values) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        // Doubled braces are taken before placeholders, so "{{0}}" comes out as "{0}" and uses no
        // value.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        std::size_t at = i + 1;
        std::size_t index = 0;
        std::size_t digits = 0;
        // Six digits are far more than any label needs and keep the index from overflowing.
        while (at < format.size() && format[at] >= '0' && format[at] <= '9' && digits < 6) {
            index = index * 10 + static_cast<std::size_t>(format[at] - '0');
            ++at;
            ++digits;
        }
        // A seventh digit is left unread by the loop above and fails here as not being a closing
        // brace.
        if (digits == 0 || at >= format.size() || format[at] != '}' || index >= values.size()) return std::nullopt;
        out.append(values[index]);
        // Leaves i on the closing brace for the loop to step past; the inserted value is not
        // scanned, so braces in it stay plain text.
        i = at;
    }
    return out;
}

std::size_t CountPlaceholders(std::string_view format) {
    std::set<char> seen;
    // Written as i + 2 because size() - 2 would wrap for formats shorter than two characters. "{0}
    // {1} {0}" counts 2.
    for (std::size_t i = 0; i + 2 < format.size(); ++i) {
        if (format[i] == '{' && format[i + 1] >= '0' && format[i + 1] <= '9' && format[i + 2] == '}') {
            seen.insert(format[i + 1]);
        }
    }
    return seen.size();
}

}  // namespace game
