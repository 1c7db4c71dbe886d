/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of whatever is not valid.
 * The decoder takes the length and first bits from the lead byte, then checks each continuation
 * byte before adding its six bits. The encoder picks one to four bytes by the size of the value.
 */
#include "engine/font/Utf8.h"

#include <cstdint>

namespace engine {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Every code point uses up at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        // The allowed range of the second byte narrows for E0, ED, F0 and F4: that is what
        // rules out overlong forms, surrogates and values past U+10FFFF.
        std::uint8_t low = 0x80, high = 0xBF;
        // C0 and C1 could only start overlong forms, so they fall through to the last branch along
        // with stray continuation bytes and F5 to FF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0Fu;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back(replacementCharacter);
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++next) {
            const std::uint8_t lowBound = k == 1 ? low : 0x80;
            const std::uint8_t highBound = k == 1 ? high : 0xBF;
            if (next >= size || bytes[next] < lowBound || bytes[next] > highBound) {
                complete = false;
                break;
            }
            // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC, the euro sign.
            value = (value << 6) | (bytes[next] & 0x3Fu);
        }
        // An incomplete sequence is replaced as a whole, and decoding resumes at the byte
        // that broke it.
        out.push_back(complete ? value : replacementCharacter);
        // After a failure next is still at the offending byte, so E2 82 41 gives U+FFFD and then
        // "A". It is at least i + 1, so the loop always advances.
        i = next;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Surrogates and values past U+10FFFF have no valid encoding; replacing them first keeps
        // the output well formed.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = replacementCharacter;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
