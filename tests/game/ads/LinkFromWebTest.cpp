/*
 * Checks the four link addresses that the menu takes from a downloaded JSON document. A test puts
 * a document on the loopback server with serve, starts the menu, and waits in settle until no
 * download is pending. It then compares the static strings of LinkFromWeb, copied by current(),
 * with an expected LinkSet. Those strings outlast a menu, so the tests that loop over cases call
 * BeginRun before each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/shared/LinkFromWeb.h"
#include "tests/game/ads/OnlineFixture.h"

namespace game::testing {
namespace {

// Each member starts at the built-in address, so an expectation names only the links that should
// differ: LinkSet{.youtube = "..."} also demands that the other three are still built in.
struct LinkSet {
    std::string facebook = LinkFromWeb::kDefaultFacebook;
    std::string youtube = LinkFromWeb::kDefaultYoutube;
    std::string instagram = LinkFromWeb::kDefaultInstagram;
    std::string privacyPolicy = LinkFromWeb::kDefaultPrivacyPolicy;
    bool operator==(const LinkSet&) const = default;
};
// Copies the strings, so a later download can't change a set already taken.
LinkSet current() { return {LinkFromWeb::facebook, LinkFromWeb::youtube, LinkFromWeb::instagram, LinkFromWeb::privacyPolicy}; }
// Lets a failed comparison print the addresses instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const LinkSet& s) {
    return out << s.facebook << " " << s.youtube << " " << s.instagram << " " << s.privacyPolicy;
}

class LinkFromWebTest : public OnlineTest {
protected:
    // The menu with the link document at `path` of the server (the scene's own path when empty).
    void startWithLinksAt(const std::string& path = "", float timeoutSeconds = 0.0f) {
        // The lambda runs once the scene is built but before its first frame. The component hasn't
        // started then, so the new address and timeout are in place when it asks.
        startOnline(true, [&] {
            auto* component = runtime->findComponent<LinkFromWeb>();
            ASSERT_NE(component, nullptr);
            // Only the path decides what is fetched, as the client's online base leads to the
            // loopback server.
            if (!path.empty()) component->jsonUrl = "https://parklinegame.com" + path;
            if (timeoutSeconds > 0.0f) component->timeoutSeconds = timeoutSeconds;
        });
        // An ASSERT leaves only the function it stands in, so a test goes on to its own checks
        // after a failure here.
        ASSERT_TRUE(settle());
    }
};

// Documents the game accepts, in part or whole; a member missing, empty or unfit keeps the
// built-in address (an empty link would be a button that opens nothing).
TEST_F(LinkFromWebTest, TheDocumentsAddressesReplaceTheLinksOnlyWhereTheyAreHttps) {
    const struct {
        const char* name;
        const char* document;
        LinkSet expected;
        // Number of warnings that begin with "Links: ". It can be lower than the number of unfit
        // members: "more hostile members" has four of them and expects three warnings.
        int refusals;
    } cases[] = {
        {"all four",
         R"({"facebook": "https://social.example/fb", "youtube": "https://social.example/yt",
             "instagram": "https://social.example/ig", "privacyPolicy": "https://legal.example/privacy", "other": 1})",
         {"https://social.example/fb", "https://social.example/yt", "https://social.example/ig",
          "https://legal.example/privacy"},
         0},
        {"only facebook", R"({"facebook": "https://social.example/fb"})",
         {.facebook = "https://social.example/fb"}, 0},
        {"an empty object", "{}", {}, 0},
        {"hostile members",
         R"doc({"facebook": "javascript:alert(1)", "youtube": "http://social.example/yt", "instagram": "",
             "privacyPolicy": "file:///etc/passwd"})doc",
         {}, 4},
        {"more hostile members",
         R"({"facebook": "https://user@evil.example/", "youtube": "https://social.example/a b",
             "instagram": "https:///nohost", "privacyPolicy": 42})",
         {}, 3},
        {"a control character", "{\"facebook\": \"https://social.example/\\u000aforged log line\"}", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the built-in addresses. Without this, the links accepted in one case would
        // still be set in the next and spoil its expectation.
        BeginRun();
        lines.clear();
        warnings.clear();
        serve(kLinksPath, c.document);
        startWithLinksAt();
        EXPECT_EQ(current(), c.expected);
        // This line is expected even when the document changed no link at all.
        EXPECT_TRUE(loggedAt(engine::LogLevel::Info, "Init links"));
        int refusals = 0;
        for (const std::string& warning : warnings) {
            // The comparison adds 1 or 0; rfind with position 0 matches only at the start of the
            // text.
            refusals += warning.rfind("Links: ", 0) == 0;
            // The last case holds a JSON escape that decodes to a line break. A refusal that
            // quoted it raw would spread over two log lines.
            EXPECT_EQ(warning.find('\n'), std::string::npos);
        }
        EXPECT_EQ(refusals, c.refusals);
        runtime.reset();
    }
}

// Whatever goes wrong with the download, the links stay as they were: here an earlier
// document's, since they last the run.
TEST_F(LinkFromWebTest, AFailedDownloadKeepsTheLinksAndLogsWhy) {
    const struct {
        const char* name;
        const char* path;  // of the server; empty: the scene's own, serving `document`
        const char* document;
        // A document that arrived but can't be used is a Warning; a download that failed is only
        // Info.
        engine::LogLevel level;
        std::string line;  // empty: any line that begins with `prefix`
        std::string prefix;
        float timeoutSeconds;
    } cases[] = {
        {"damaged", "", R"({"facebook": "https://social.example/new")", engine::LogLevel::Warning,
         "JSON Parsing null = Links", "", 0},
        {"not an object", "", R"(["https://social.example/new"])", engine::LogLevel::Warning,
         "JSON Parsing null = Links", "", 0},
        {"null", "", "null", engine::LogLevel::Warning, "JSON Parsing null = Links", "", 0},
        {"not text", "", "\xff\xfe{\"facebook\": 1}", engine::LogLevel::Warning, "JSON Parsing null = Links", "", 0},
        {"too deep", "", R"({"facebook": [[[[[[[[[[[[[[[[[[[[[["https://social.example/new"]]]]]]]]]]]]]]]]]]]]]]})",
         engine::LogLevel::Warning, "JSON Parsing null = Links", "", 0},
        {"missing", "/online/nothing-here.json", "", engine::LogLevel::Info, "HTTP 404", "", 0},
        {"server error", "/status/500", "", engine::LogLevel::Info, "HTTP 500", "", 0},
        {"huge", "/bytes/70000", "", engine::LogLevel::Info, "the answer is larger than 65536 bytes", "", 0},
        {"huge, declared", "/huge-length", "", engine::LogLevel::Info, "the answer is larger than 65536 bytes", "", 0},
        {"endless", "/endless-chunked", "", engine::LogLevel::Info, "the answer is larger than 65536 bytes", "", 0},
        {"redirected to plain http", "/redirect?to=http://127.0.0.2:9/links.json", "", engine::LogLevel::Info,
         "refused a redirect: only https addresses are followed", "", 0},
        {"slow", "/slow", "", engine::LogLevel::Info, "", "Operation timed out", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BeginRun();
        // Neither the built-in address nor the one in the documents, so the check fails both if
        // the links are reset and if the new document is taken.
        LinkFromWeb::facebook = "https://social.example/earlier";
        lines.clear();
        // Cases with a path of their own have no document and rely on what the server answers
        // there.
        if (*c.document) serve(kLinksPath, c.document);
        startWithLinksAt(c.path, c.timeoutSeconds);
        EXPECT_EQ(current(), LinkSet{.facebook = "https://social.example/earlier"});
        bool found = false;
        for (const auto& [level, text] : lines) {
            if (level != c.level) continue;
            // The timeout message is matched by its beginning only, the other messages in full.
            found = found || (c.line.empty() ? text.rfind(c.prefix, 0) == 0 : text == c.line);
        }
        EXPECT_TRUE(found) << (lines.empty() ? "nothing logged" : lines.back().second);
        runtime.reset();
    }
}

TEST_F(LinkFromWebTest, WithoutANetworkNothingIsAskedAndTheLinksStay) {
    // The document is there to be had, so a request made in spite of the missing client would show
    // in the links and in the server's log.
    serve(kLinksPath, R"({"facebook": "https://social.example/fb"})");
    startOnline(/*network=*/false);
    frame(10);
    EXPECT_EQ(current(), LinkSet{});
    EXPECT_TRUE(loggedAt(engine::LogLevel::Info, "Error. Check internet connection!"));
    EXPECT_FALSE(logged("Init links"));
    EXPECT_EQ(requestsFor("/online/links.json"), 0);
}

// Each load of the menu asks again, and a new document decides the whole set again.
TEST_F(LinkFromWebTest, EveryMenuLoadDownloadsTheDocumentAgain) {
    serve(kLinksPath, R"({"facebook": "https://social.example/fb", "youtube": "https://social.example/yt"})");
    startWithLinksAt();
    EXPECT_EQ(current(), (LinkSet{.facebook = "https://social.example/fb", .youtube = "https://social.example/yt"}));
    serve(kLinksPath, R"({"youtube": "https://social.example/yt2"})");
    revisitMenu();
    ASSERT_TRUE(settle());
    // Facebook is back at its built-in address, not at the one from the first document. A document
    // that loads replaces the whole set, while a failed download keeps the earlier one. No
    // BeginRun lies between the two menus, so the reset comes from the second document.
    EXPECT_EQ(current(), LinkSet{.youtube = "https://social.example/yt2"});
    EXPECT_EQ(requestsFor("/online/links.json"), 2);
}

// The menu's link buttons open what the document set.
TEST_F(LinkFromWebTest, TheInfoPanelsButtonsOpenTheDownloadedLinks) {
    serve(kLinksPath, R"({"privacyPolicy": "https://legal.example/privacy"})");
    startWithLinksAt();
    click("Canvas/Panels/Main/Info");
    seconds(0.6f);
    click("Canvas/Panels/Info/About/PrivacyPolicy");
    // Comparing the whole list also proves that the press opened one address and no more.
    EXPECT_EQ(opened, std::vector<std::string>{"https://legal.example/privacy"});
}

}  // namespace
}  // namespace game::testing
