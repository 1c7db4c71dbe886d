#pragma once

#include <string>
#include <string_view>

namespace engine::net_detail {

// `text` fit for one line of the log: control bytes shown as '?', cut to `maxChars`. Addresses
// and error texts can come from a download, and must not forge lines of their own.
inline std::string printable(std::string_view text, std::size_t maxChars = 200) {
    std::string out;
    for (char c : text) {
        if (out.size() >= maxChars) {
            out += "...";
            break;
        }
        auto byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    return out;
}

}  // namespace engine::net_detail
