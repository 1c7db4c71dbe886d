#include "engine/net/NetworkReachability.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// A machine on a network: a default route and its subnet on eth0.
constexpr const char* kIpv4Connected =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
    "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";

// What every machine has, connected or not: its own loopback address and the reject route.
constexpr const char* kIpv6LoopbackOnly =
    "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

// An interface that is up but has found no network: only link-local and multicast routes, and
// the entry for its own link-local address.
constexpr const char* kIpv6LinkLocalOnly =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n"
    "fe8000000000000000fc00fffe000001 80 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000000 00000002 00000000 80200001     eth0\n"
    "ff000000000000000000000000000000 08 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000003 00000000 00000001     eth0\n";

constexpr const char* kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";

struct RouteCase {
    std::string ipv4;
    std::string ipv6;
    bool network;
    const char* what;
};

TEST(NetworkReachability, ARouteThatIsUpOnAnInterfaceOtherThanLoopbackIsANetwork) {
    const RouteCase cases[] = {
        {kIpv4Connected, kIpv6LoopbackOnly, true, "IPv4 default route"},
        {kIpv4Header, std::string(kIpv6LoopbackOnly) + kIpv6Default, true, "IPv6 default route only"},
        {"", kIpv6Default, true, "no IPv4 table"},
        {kIpv4Header + std::string("wlan0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"), "", true,
         "a subnet without a gateway"},
        {kIpv4Header, kIpv6LoopbackOnly, false, "loopback alone"},
        {kIpv4Header, std::string(kIpv6LoopbackOnly) + kIpv6LinkLocalOnly, false, "link-local alone"},
        {kIpv4Header + std::string("lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n"), "", false,
         "an IPv4 route on lo"},
        {kIpv4Header + std::string("eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"), "", false,
         "a route that is not up"},
        {kIpv4Header + std::string("eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n"), "", false,
         "a reject route"},
        {"", "", false, "no tables"},
        {"garbage\nmore garbage 1 2 3\n", "zz 00 11\n", false, "unreadable text"},
        {kIpv4Header + std::string("eth0\t00000000\t010200C0\tXYZ\t0\t0\t0\t00000000\t0\t0\t0\n"), "", false,
         "flags that are not hexadecimal"},
    };
    for (const RouteCase& c : cases) EXPECT_EQ(routeTablesShowNetwork(c.ipv4, c.ipv6), c.network) << c.what;
}

}  // namespace
}  // namespace engine
