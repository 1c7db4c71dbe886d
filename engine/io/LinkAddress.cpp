/*
 * Checks an address by a chain of early returns, each giving its reason as a phrase; an empty
 * string means that no step objected. The order matters: size and control characters come first,
 * then the scheme, and only then is the authority cut out and split into host and port. Nothing is
 * decoded or rewritten, and the views all point into the caller's text.
 */
#include "engine/io/LinkAddress.h"

#include <cctype>

namespace engine {

namespace {
constexpr std::size_t kLongestAddress = 2048;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is folded, so the prefix must be given in lower case. The cast keeps bytes
        // above 0x7F from reaching tolower as negative values, which is undefined.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool hostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

bool validPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}
}  // namespace

std::string linkProblem(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > kLongestAddress) return "the address is longer than 2048 characters";
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return "the address holds a space or a control character";
    }
    std::size_t rest = 0;
    if (startsWithNoCase(address, "https://")) rest = 8;
    else if (startsWithNoCase(address, "http://")) rest = 7;
    else return "not an http or https address";

    std::string_view authority = address.substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "the address names a user before its host";
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        // For "[::1]:80" close is 4, the host text is "::1" and what follows is ":80"; close == 1
        // is the empty "[]".
        if (close == std::string_view::npos || close == 1) return "the address has no host";
        for (char c : host.substr(1, close - 1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return "the address has a damaged host";
        }
        std::string_view after = host.substr(close + 1);
        if (!after.empty() && (after.front() != ':' || !validPort(after.substr(1)))) return "the address has a damaged port";
        return {};
    }
    // The first colon splits, so an IPv6 address without brackets leaves colons in the port and is
    // refused there.
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (!validPort(port)) return "the address has a damaged port";
    }
    if (host.empty()) return "the address has no host";
    for (char c : host) {
        if (!hostCharacter(c)) return "the address has a damaged host";
    }
    if (host.front() == '.' || host.front() == '-') return "the address has a damaged host";
    return {};
}

}  // namespace engine
