/*
 * Judges and rewrites web addresses as text, with no lookup or connection. The parsing goes
 * through CurlUrl, and the checks answer with an empty string for yes or a short reason for no.
 * withOnlineBase runs whyNotOnlineBase on its base first, so an unfit base leaves the address as
 * it was.
 */
#include "engine/net/WebAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "engine/net/CurlUrl.h"

namespace engine {

bool isLoopbackHost(std::string_view host) {
    std::string bare(host);
    // inet_pton takes no brackets, so "[::1]" is tried as "::1".
    if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, bare.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, bare.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    // A name parses as neither family and ends here, without being resolved.
    return false;
}

std::string whyNotFetchable(std::string_view url) { return net_detail::checkFetchTarget(url).whyNot; }

std::string hostOf(std::string_view url) {
    net_detail::CurlUrl parsed;
    if (!parsed.parse(url)) return {};
    return parsed.part(CURLUPART_HOST).value_or("");
}

std::string whyNotOnlineBase(std::string_view base) {
    net_detail::CurlUrl parsed;
    if (!parsed.parse(base)) return "it is not an absolute http or https address";
    std::string scheme = parsed.part(CURLUPART_SCHEME).value_or("");
    if (scheme != "http" && scheme != "https") return "its scheme is neither http nor https";
    if (parsed.part(CURLUPART_HOST).value_or("").empty()) return "it has no host";
    // Only the scheme, host and port of an address are replaced; anything else in the base would
    // be silently dropped, so it is refused instead.
    if (parsed.part(CURLUPART_USER) || parsed.part(CURLUPART_PASSWORD)) return "it names a user";
    // A missing path and a lone "/" both count as no path.
    if (parsed.part(CURLUPART_PATH).value_or("/") != "/") return "it has a path";
    if (parsed.part(CURLUPART_QUERY)) return "it has a query";
    if (parsed.part(CURLUPART_FRAGMENT)) return "it has a fragment";
    return {};
}

std::string withOnlineBase(std::string_view url, std::string_view base) {
    std::string unchanged(url);
    if (base.empty() || !whyNotOnlineBase(base).empty()) return unchanged;
    net_detail::CurlUrl from;
    net_detail::CurlUrl address;
    if (!from.parse(base) || !address.parse(url)) return unchanged;
    std::optional<std::string> scheme = from.part(CURLUPART_SCHEME);
    std::optional<std::string> host = from.part(CURLUPART_HOST);
    std::optional<std::string> port = from.part(CURLUPART_PORT);
    if (!scheme || !host) return unchanged;
    bool done = address.setPart(CURLUPART_SCHEME, scheme->c_str()) && address.setPart(CURLUPART_HOST, host->c_str()) &&
                address.setPart(CURLUPART_PORT, port ? port->c_str() : nullptr) &&
                address.setPart(CURLUPART_USER, nullptr) && address.setPart(CURLUPART_PASSWORD, nullptr) &&
                address.setPart(CURLUPART_OPTIONS, nullptr) && address.setPart(CURLUPART_ZONEID, nullptr);
    if (!done) return unchanged;
    return address.part(CURLUPART_URL).value_or(unchanged);
}

}  // namespace engine
