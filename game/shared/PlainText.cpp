#include "game/shared/PlainText.h"

#include <cstdint>

namespace game {

namespace {

// The length of the UTF-8 sequence at `text[at]` when it is well formed (shortest form, no
// surrogates, at most U+10FFFF), else 0; `codePoint` receives its value.
std::size_t sequenceAt(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) return codePoint = lead, 1;
    if ((lead & 0xE0) == 0xC0) length = 2, value = lead & 0x1F, smallest = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, value = lead & 0x0F, smallest = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, value = lead & 0x07, smallest = 0x10000;
    else return 0;
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

// C0 and C1 controls, DEL, and the line and paragraph separators: anything that would break a
// line or steer the terminal.
bool isControl(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string PlainText(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    std::size_t pendingSpaces = 0;  // spaces are written only once something follows them
    for (std::size_t at = 0; at < text.size() && characters < maxCharacters;) {
        std::uint32_t codePoint = 0;
        const std::size_t length = sequenceAt(text, at, codePoint);
        if (length == 0) {
            ++at;
            continue;
        }
        const bool space = codePoint == ' ' || isControl(codePoint);
        if (space) {
            if (characters > 0) ++pendingSpaces;
        } else {
            for (; pendingSpaces > 0 && characters + 1 < maxCharacters; --pendingSpaces, ++characters) out += ' ';
            pendingSpaces = 0;
            out.append(text.substr(at, length));
            ++characters;
        }
        at += length;
    }
    return out;
}

std::string QuotedForLog(std::string_view text, std::size_t maxCharacters) {
    std::string shown = PlainText(text, maxCharacters);
    return "\"" + shown + (PlainText(text, maxCharacters + 1).size() > shown.size() ? "...\"" : "\"");
}

}  // namespace game
