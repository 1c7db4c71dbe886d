#include "engine/net/NetworkReachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace engine {

namespace {

// Route flags as the kernel writes them in both tables.
constexpr std::uint32_t kRouteUp = 0x0001;
constexpr std::uint32_t kRouteReject = 0x0200;
constexpr std::uint32_t kRouteLocal = 0x80000000;  // IPv6: an address of this host, not a way out

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<std::uint32_t> hex(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class F>
void forEachLine(std::string_view table, F&& f) {
    while (!table.empty()) {
        std::size_t end = table.find('\n');
        f(table.substr(0, end));
        if (end == std::string_view::npos) break;
        table.remove_prefix(end + 1);
    }
}

bool usable(std::uint32_t flags) { return (flags & kRouteUp) && !(flags & kRouteReject); }

bool ipv4ShowsNetwork(std::string_view table) {
    bool found = false;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, after a header line.
    forEachLine(table, [&](std::string_view line) {
        std::vector<std::string_view> f = fields(line);
        if (f.size() < 4 || f[0] == "Iface" || f[0] == "lo") return;
        std::optional<std::uint32_t> flags = hex(f[3]);
        if (flags && usable(*flags)) found = true;
    });
    return found;
}

bool ipv6ShowsNetwork(std::string_view table) {
    bool found = false;
    // destination, prefix length, source, prefix length, next hop, metric, references, use,
    // flags, interface; addresses as 32 hex digits.
    forEachLine(table, [&](std::string_view line) {
        std::vector<std::string_view> f = fields(line);
        if (f.size() < 10 || f[9] == "lo" || f[0].size() != 32) return;
        std::optional<std::uint32_t> flags = hex(f[8]);
        std::optional<std::uint32_t> top = hex(f[0].substr(0, 4));
        if (!flags || !top || !usable(*flags) || (*flags & kRouteLocal)) return;
        bool linkLocal = (*top & 0xffc0) == 0xfe80;
        bool multicast = (*top & 0xff00) == 0xff00;
        if (!linkLocal && !multicast) found = true;
    });
    return found;
}

// The route tables are a few hundred bytes; more than this is not a route table.
constexpr std::size_t kMaxTableBytes = 256 * 1024;

std::optional<std::string> readProcFile(const char* path) {
    // Files under /proc report a size of 0, so they are read to their end, with a bound.
    std::FILE* file = std::fopen(path, "r");
    if (!file) return std::nullopt;
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < kMaxTableBytes) {
        text.append(buffer, got);
    }
    std::fclose(file);
    return text;
}

// Where the route tables are hidden (some phones), an interface that is up, not loopback, and
// has an address other than a link-local one.
bool interfacesShowNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING)) continue;
        if (entry->ifa_addr->sa_family == AF_INET) {
            auto* v4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            std::uint32_t address = ntohl(v4->sin_addr.s_addr);
            found = (address >> 16) != 0xa9fe;  // 169.254.0.0/16 is link-local
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            auto* v6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            found = !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
        }
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

bool routeTablesShowNetwork(std::string_view ipv4Table, std::string_view ipv6Table) {
    return ipv4ShowsNetwork(ipv4Table) || ipv6ShowsNetwork(ipv6Table);
}

bool hasNetworkRoute() {
    std::optional<std::string> ipv4 = readProcFile("/proc/net/route");
    std::optional<std::string> ipv6 = readProcFile("/proc/net/ipv6_route");
    if (!ipv4 && !ipv6) return interfacesShowNetwork();
    return routeTablesShowNetwork(ipv4.value_or(""), ipv6.value_or(""));
}

}  // namespace engine
