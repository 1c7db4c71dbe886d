#pragma once

#include <string>
#include <string_view>

namespace engine {

// The rules for the addresses the engine fetches. Every address is read by the parser of the
// library that then connects, so a check never disagrees with the connection that follows:
// "http://127.0.0.1@elsewhere.example/" names the host elsewhere.example, and is judged as such.

// Empty when `url` may be fetched; otherwise why not, as a short phrase for the log. Only https
// is fetched, and plain http to a loopback address (127.0.0.0/8, ::1) so tests can serve locally.
std::string whyNotFetchable(std::string_view url);

// True for the literal loopback addresses 127.0.0.0/8 and ::1 (bracketed or not). Names such as
// "localhost" are not: what a name resolves to is the resolver's choice.
bool isLoopbackHost(std::string_view host);

// Empty when `base` is fit for --online-base: an absolute http or https address with a host
// and at most a port after it (no user, path, query or fragment); otherwise why not.
std::string whyNotOnlineBase(std::string_view base);

// The host of an address ("127.0.0.1", "[::1]", "example.com"), empty when it has none.
std::string hostOf(std::string_view url);

// `url` with its scheme, host and port replaced by those of `base`, keeping its path and query;
// any user and password of `url` are dropped, since they were meant for the old host. An empty
// base, a base that `whyNotOnlineBase` refuses, or a `url` that is no absolute address gives
// `url` unchanged (the fetch then says what is wrong with it).
std::string withOnlineBase(std::string_view url, std::string_view base);

}  // namespace engine
