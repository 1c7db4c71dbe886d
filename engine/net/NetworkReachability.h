#pragma once

#include <string_view>

namespace engine {

// Whether the device has a network worth trying: an interface other than loopback carries a
// route that is up. It cannot say whether a given server answers (the request's own result
// does); it tells "no network at all" (flight mode, no cable, wifi off) from "try it".
// Reads the kernel's two small route tables, or the interface list where those cannot be read;
// no name lookup and no connection, so a scene may ask at its start without delaying a frame.
bool hasNetworkRoute();

// The decision on the text of /proc/net/route and /proc/net/ipv6_route (either may be empty).
// An IPv4 route counts when it is up, not a reject route, and leaves by an interface other than
// "lo"; an IPv6 route likewise, and when it is neither a local-address entry nor for
// link-local or multicast destinations alone, which every interface has without a network.
bool routeTablesShowNetwork(std::string_view ipv4Table, std::string_view ipv6Table);

}  // namespace engine
