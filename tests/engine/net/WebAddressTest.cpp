#include "engine/net/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct FetchCase {
    std::string url;
    bool fetched;
};

TEST(WebAddress, OnlyHttpsAndPlainHttpToALiteralLoopbackAddressAreFetched) {
    const FetchCase cases[] = {
        {"https://example.com/links.json", true},
        {"HTTPS://EXAMPLE.COM/a", true},
        {"https://93.184.216.34:8443/a?b=c", true},
        {"http://127.0.0.1:8080/links.json", true},
        {"http://127.255.0.9/a", true},
        {"http://[::1]:9000/a", true},
        // An IPv4 address libcurl writes in another form still names loopback: it is judged by
        // the form libcurl will connect to.
        {"http://127.1/a", true},
        {"http://0x7f000001/a", true},
        {"http://example.com/links.json", false},
        {"http://localhost:8080/a", false},  // a name: the resolver decides where it goes
        {"http://128.0.0.1/a", false},
        {"http://126.255.255.255/a", false},
        {"http://[::2]/a", false},
        {"http://[::ffff:127.0.0.1]/a", false},
        // Tricks that put a loopback-looking text somewhere other than the host.
        {"http://127.0.0.1@example.com/a", false},
        {"http://127.0.0.1:80@example.com/a", false},
        {"http://example.com/127.0.0.1", false},
        {"http://example.com#@127.0.0.1/", false},
        {"http://example.com?@127.0.0.1/", false},
        {std::string("http://127.0.0.1\0@example.com/", 30), false},
        {"ftp://example.com/a", false},
        {"file:///etc/passwd", false},
        {"gopher://127.0.0.1/a", false},
        {"//example.com/a", false},
        {"example.com/a", false},
        {"/links.json", false},
        {"https://", false},
        {"", false},
        {"https://exa mple.com/", false},
        {"https://example.com/\r\nX-Injected: 1", false},
    };
    for (const FetchCase& c : cases) {
        std::string why = whyNotFetchable(c.url);
        EXPECT_EQ(why.empty(), c.fetched) << "\"" << c.url << "\": " << why;
    }
}

TEST(WebAddress, LoopbackHostsAreTheLiteralAddressesOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},  {"127.0.0.0", true},   {"127.255.255.255", true}, {"::1", true},
        {"[::1]", true},      {"0:0:0:0:0:0:0:1", true},
        {"localhost", false}, {"128.0.0.1", false},  {"0.0.0.0", false},        {"::", false},
        {"[::1", false},      {"::ffff:127.0.0.1", false}, {"127.0.0.1.", false}, {"", false},
    };
    for (auto [host, loopback] : cases) EXPECT_EQ(isLoopbackHost(host), loopback) << host;
}

TEST(WebAddress, AnOnlineBaseIsASchemeAHostAndAtMostAPort) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080", true},
        {"http://127.0.0.1:8080/", true},
        {"https://mirror.example", true},
        {"https://[::1]:8443", true},
        {"http://mirror.example", true},  // accepted here; fetching it is refused unless loopback
        {"", false},
        {"mirror.example", false},
        {"mirror.example:8080", false},
        {"//mirror.example", false},
        {"ftp://mirror.example", false},
        {"file:///tmp/mirror", false},
        {"http://", false},
        {"https://mirror.example/parkline", false},
        {"https://mirror.example/?q=1", false},
        {"https://mirror.example/#top", false},
        {"https://user:secret@mirror.example", false},
        {"https://mirror.example:99999", false},
        {"https://mirror .example", false},
    };
    for (auto [base, ok] : cases) {
        std::string why = whyNotOnlineBase(base);
        EXPECT_EQ(why.empty(), ok) << "\"" << base << "\": " << why;
    }
}

struct RebaseCase {
    const char* url;
    const char* base;
    const char* expected;
};

TEST(WebAddress, TheOnlineBaseReplacesSchemeHostAndPortAndKeepsTheRest) {
    const RebaseCase cases[] = {
        {"https://raw.example.com/parkline/links.json", "http://127.0.0.1:8080",
         "http://127.0.0.1:8080/parkline/links.json"},
        {"https://raw.example.com/a/b.json?v=2", "https://mirror.example/", "https://mirror.example/a/b.json?v=2"},
        // The old port goes with the old host; without a port of its own the base's scheme's default applies.
        {"https://raw.example.com:8443/a.json", "https://mirror.example", "https://mirror.example/a.json"},
        {"https://raw.example.com/a.json", "http://[::1]:9000", "http://[::1]:9000/a.json"},
        // Credentials were for the old host, not for the mirror.
        {"https://user:secret@raw.example.com/a.json", "http://127.0.0.1:1", "http://127.0.0.1:1/a.json"},
        {"https://raw.example.com", "http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
        // Nothing to do, or nothing sound to do: the address is left for the fetch to judge.
        {"https://raw.example.com/a.json", "", "https://raw.example.com/a.json"},
        {"https://raw.example.com/a.json", "ftp://mirror.example", "https://raw.example.com/a.json"},
        {"https://raw.example.com/a.json", "https://mirror.example/path", "https://raw.example.com/a.json"},
        {"not an address", "http://127.0.0.1:8080", "not an address"},
        {"", "http://127.0.0.1:8080", ""},
    };
    for (const RebaseCase& c : cases) {
        EXPECT_EQ(withOnlineBase(c.url, c.base), c.expected) << c.url << " with " << c.base;
    }
}

TEST(WebAddress, HostOfAnAddressIsAsItWillBeConnectedTo) {
    EXPECT_EQ(hostOf("http://127.0.0.1:8080/a"), "127.0.0.1");
    EXPECT_EQ(hostOf("http://[::1]:8080/a"), "[::1]");
    EXPECT_EQ(hostOf("http://127.0.0.1@example.com/a"), "example.com");
    EXPECT_EQ(hostOf("not an address"), "");
}

}  // namespace
}  // namespace engine
