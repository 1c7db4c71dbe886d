/*
 * Holds the UTF-8 decoder to literal expected text and the encoder to a round trip, with damaged
 * input giving replacement characters instead of a failure.
 */
#include "engine/font/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8, DecodesValidAndRepairsDamagedText) {
    constexpr char32_t bad = replacementCharacter;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // The number of bad entries matters. A sequence cut short gives one for its whole valid
    // beginning, so E6 BC before x yields bad, x. Bytes that cannot belong together give one each,
    // so E0 80 AF yields three.
    const Case cases[] = {
        {"ascii", "Drift", U"Drift"},
        {"turkish", "ığİşçöüĞŞÇÖÜ", U"ığİşçöüĞŞÇÖÜ"},
        {"chinese", "漂移: 110", U"漂移: 110"},
        {"four bytes", "\xF0\x9F\x9A\x97", U"\U0001F697"},
        {"highest scalar", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"empty", "", U""},
        {"embedded nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"stray continuation", "a\x80" "b", {U'a', bad, U'b'}},
        {"cut at the end", "ok\xE6\xBC", {U'o', U'k', bad}},
        {"cut before ascii", "\xE6\xBCx", {bad, U'x'}},
        {"cut before a new lead", "\xE6\xBC\xE7\xA7\xBB", {bad, U'移'}},
        {"overlong slash", "\xC0\xAF", {bad, bad}},
        {"overlong three bytes", "\xE0\x80\xAF", {bad, bad, bad}},
        {"surrogate", "\xED\xA0\x80", {bad, bad, bad}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {bad, bad, bad, bad}},
        {"never-valid bytes", "\xF5\xFF\xFE", {bad, bad, bad}},
        {"lead then lead", "\xC3\xC3\xA7", {bad, U'ç'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected);
    }
}

TEST(Utf8, EncodeRoundTripsAndReplacesNonScalars) {
    const std::u32string text = U"Sürüş 漂移 \U0001F697";
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
    // D800 is a surrogate and 110000 lies one past the last scalar, so each becomes EF BF BD, the
    // bytes of U+FFFD.
    EXPECT_EQ(encodeUtf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine
