/*
 * Makes one forward pass over the raw bytes and yields text that is valid UTF-8. At each position
 * sequenceLength answers with a signed length: a positive one just moves the scan on, a negative
 * one makes PrepareTableText flush the pending valid run, write U+FFFD and skip the bad bytes.
 * Valid stretches are thus copied as whole runs rather than byte by byte.
 */
#include "game/text/TableText.h"

namespace game {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence starting at `at`, or the length of the maximal invalid
// prefix to replace (as a negative number), following the usual well-formedness table.
int sequenceLength(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80) return 1;
    int need = 0;
    // Range of the second byte. E0 and F0 raise its low end to shut out overlong forms, ED and F4
    // lower its high end to shut out surrogates and values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k <= need; ++k) {
        // The result is at least one byte in size, so the scan advances: E2 82 41 fails at k = 2
        // and gives -2, which leaves 41 to be read as a letter.
        if (at + k >= s.size()) return -k;
        const unsigned char b = byte(at + k);
        const unsigned char low = k == 1 ? lo : 0x80;
        const unsigned char high = k == 1 ? hi : 0xBF;
        if (b < low || b > high) return -k;
    }
    return need + 1;
}

}  // namespace

TableText PrepareTableText(std::string_view bytes, TableTextLimits limits) {
    TableText result;
    if (bytes.size() > limits.maxBytes) {
        result.tooLarge = true;
        return result;
    }
    std::size_t at = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
    // A first guess: one bad byte becomes three, so the text may outgrow it.
    result.text.reserve(bytes.size() - at);
    std::size_t validFrom = at;
    while (at < bytes.size()) {
        const int length = sequenceLength(bytes, at);
        if (length > 0) {
            at += static_cast<std::size_t>(length);
            continue;
        }
        result.text.append(bytes.substr(validFrom, at - validFrom));
        if (result.invalidSequences == 0) result.firstInvalidOffset = at;
        ++result.invalidSequences;
        result.text.append(kReplacement);
        at += static_cast<std::size_t>(-length);
        validFrom = at;
    }
    result.text.append(bytes.substr(validFrom));
    return result;
}

}  // namespace game
