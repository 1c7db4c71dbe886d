/*
 * Checks the step that turns raw bytes into valid UTF-8 before a table is split. Bad sequences are
 * replaced and counted, a leading byte-order mark is dropped, and input over the size limit is
 * refused.
 */
#include "game/text/TableText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// U+FFFD, the replacement character, in UTF-8.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

TEST(PrepareTableText, RepairsWhatIsNotUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        std::size_t invalid;
        std::size_t firstOffset;
    };
    const std::string r = kReplacement;
    // A cut-off but so far valid start counts as one fault, so E2 82 gives one replacement. In E0
    // 80 AF the second byte can never follow E0, so each of the three bytes is replaced by itself.
    // Offsets count bytes of the input.
    const std::vector<Case> cases = {
        {"plain ASCII", "a,b", "a,b", 0, 0},
        {"Turkish letters", "\xC4\xB1\xC4\x9F\xC4\xB0\xC5\x9F", "\xC4\xB1\xC4\x9F\xC4\xB0\xC5\x9F", 0, 0},
        {"four-byte sequence", "\xF0\x9F\x9A\x97", "\xF0\x9F\x9A\x97", 0, 0},
        {"byte-order mark is dropped", "\xEF\xBB\xBFKey", "Key", 0, 0},
        {"a mark later is kept", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF", 0, 0},
        {"lone continuation byte", "a\x80z", "a" + r + "z", 1, 1},
        {"Latin-1 text", "caf\xE9,ok", "caf" + r + ",ok", 1, 3},
        {"overlong slash", "\xC0\xAF", r + r, 2, 0},
        {"overlong three-byte form", "\xE0\x80\xAF", r + r + r, 3, 0},
        {"surrogate", "\xED\xA0\x80", r + r + r, 3, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r, 4, 0},
        {"F5 lead byte", "\xF5", r, 1, 0},
        {"truncated at the end", "ab\xE2\x82", "ab" + r, 1, 2},
        {"truncated before ASCII", "\xE2\x82,x", r + ",x", 1, 0},
        {"NUL is valid", std::string("a\0b", 3), std::string("a\0b", 3), 0, 0},
    };
    for (const Case& c : cases) {
        const TableText text = PrepareTableText(c.bytes);
        EXPECT_FALSE(text.tooLarge) << c.name;
        EXPECT_EQ(text.text, c.text) << c.name;
        EXPECT_EQ(text.invalidSequences, c.invalid) << c.name;
        // The offset has a meaning only when something was invalid.
        if (c.invalid > 0) {
            EXPECT_EQ(text.firstInvalidOffset, c.firstOffset) << c.name;
        }
    }
}

// The limit is inclusive: 101 bytes pass a limit of 101, while a limit of 100 refuses them and
// leaves the text empty.
TEST(PrepareTableText, RefusesTablesOverTheLimit) {
    const std::string bytes(101, 'a');
    EXPECT_TRUE(PrepareTableText(bytes, {.maxBytes = 100}).tooLarge);
    EXPECT_TRUE(PrepareTableText(bytes, {.maxBytes = 100}).text.empty());
    EXPECT_FALSE(PrepareTableText(bytes, {.maxBytes = 101}).tooLarge);
}

}  // namespace
}  // namespace game
