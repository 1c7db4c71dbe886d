#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// Raw bytes of a text table made safe to split: bounded in size and valid UTF-8. A table
// comes from a file that may be damaged, so bad bytes are repaired rather than trusted.
struct TableText {
    std::string text;
    // The table was larger than allowed; `text` is empty and nothing should be read from it.
    bool tooLarge = false;
    // Number of byte sequences that were not UTF-8, each replaced by U+FFFD.
    std::size_t invalidSequences = 0;
    // Byte offset of the first such sequence in the input (meaningful when any were found).
    std::size_t firstInvalidOffset = 0;
};

struct TableTextLimits {
    // The real tables are a few kilobytes; hundreds of times that is not a text table. At this
    // size the worst table (a million short lines) peaks under 30 MB while read.
    std::size_t maxBytes = 2u * 1024u * 1024u;
};

// Drops a leading UTF-8 byte-order mark and replaces every maximal invalid subsequence with
// U+FFFD (overlong forms, surrogates and values above U+10FFFF count as invalid).
TableText PrepareTableText(std::string_view bytes, TableTextLimits limits = {});

}  // namespace game
