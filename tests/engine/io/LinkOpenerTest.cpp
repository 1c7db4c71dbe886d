/*
 * Checks which link addresses may be opened and what happens when one is. A pure check returns the
 * problem as text, empty when there is none. The opener logs and refuses an address with a
 * problem, and passes others unchanged to a launch function, which is replaced here so that no
 * browser starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/LinkAddress.h"
#include "engine/io/LinkOpener.h"

namespace engine {
namespace {

TEST(LinkAddress, OnlyAbsoluteWebAddressesWithAHostPass) {
    struct Case {
        const char* address;
        const char* problem;  // empty: it may be opened
    };
    // The texts are compared whole, so they also fix which check speaks first. The address with
    // ";rm -rf ~" has both a bad host and spaces, and the spaces are reported. The "$(reboot)" one
    // has no space and so gets as far as the host check.
    const Case cases[] = {
        {"https://example.com", ""},
        {"HTTP://Example.com:8080/a/b?c=d#e", ""},
        {"https://[2001:db8::1]:443/x", ""},
        {"https://a-b.example.org/path with space", "the address holds a space or a control character"},
        {"", "the address is empty"},
        {"file:///etc/passwd", "not an http or https address"},
        {"javascript:alert(1)", "not an http or https address"},
        {"//example.com", "not an http or https address"},
        {"-https://example.com", "not an http or https address"},
        {"https://", "the address has no host"},
        {"https:///path", "the address has no host"},
        {"https://:80", "the address has no host"},
        {"https://user@example.com", "the address names a user before its host"},
        {"https://exa_mple.com", "the address has a damaged host"},
        {"https://-example.com", "the address has a damaged host"},
        {"https://example.com:http", "the address has a damaged port"},
        {"https://example.com\n--new-window", "the address holds a space or a control character"},
        {"https://example.com;rm -rf ~", "the address holds a space or a control character"},
        {"https://example.com$(reboot)", "the address has a damaged host"},
    };
    for (const Case& c : cases) EXPECT_EQ(linkProblem(c.address), c.problem) << c.address;
    // The prefix is 20 characters long, so the address has 2120, over the bound of 2048.
    EXPECT_EQ(linkProblem("https://example.com/" + std::string(2100, 'a')), "the address is longer than 2048 characters");
}

TEST(LinkOpener, HandsOnWholeAddressesRefusesOthersAndLogsAFailureOnly) {
    Log log;
    log.setQuiet(true);
    std::vector<std::string> lines;
    log.setCapture([&](LogLevel level, std::string_view text) {
        lines.push_back(std::string(Log::levelName(level)) + ": " + std::string(text));
    });
    std::vector<std::string> launched;
    // The launch function returns this text: empty means it worked, anything else is the reason it
    // failed. It is captured by reference, so changing it alters the outcome of the next open.
    std::string answer;
    LinkOpener opener(log, [&](const std::string& address) {
        launched.push_back(address);
        return answer;
    });

    EXPECT_TRUE(opener.open("https://example.com/page?a=1&b=2"));
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    answer = "no browser";
    EXPECT_FALSE(opener.open("https://example.com/"));
    // The file address is absent: it was refused before the launch function was called.
    EXPECT_THAT(launched, ::testing::ElementsAre("https://example.com/page?a=1&b=2", "https://example.com/"));
    // Each of the three calls leaves one line, the successful one at info level and the other two
    // as warnings.
    EXPECT_THAT(lines, ::testing::ElementsAre(
                           "info: link: opened https://example.com/page?a=1&b=2",
                           "warning: link: refused \"file:///etc/passwd\": not an http or https address",
                           "warning: link: could not open https://example.com/: no browser"));
}

}  // namespace
}  // namespace engine
