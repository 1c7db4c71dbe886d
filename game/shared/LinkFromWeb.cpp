/*
 * Fetches the link document in a routine and copies its acceptable addresses into static strings
 * shared by the whole game. start launches LoadLinks, which downloads the body, has Links::Read
 * parse it and passes the result to ApplyLinks. A failure before ApplyLinks leaves the current
 * links untouched, while ApplyLinks itself decides link by link.
 */
#include "game/shared/LinkFromWeb.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/LinkAddress.h"
#include "engine/net/HttpClient.h"
#include "game/shared/PlainText.h"

namespace game {

namespace {

// Why a downloaded address may not become a link, or empty when it may: the browser is handed
// only absolute https addresses with a host.
std::string whyNotLink(const std::string& address) {
    if (address.empty()) return "it is empty";
    // The general address check comes first, so its more exact reason is the one logged; the
    // scheme test below only sees addresses that passed it.
    if (std::string problem = engine::linkProblem(address); !problem.empty()) return problem;
    if (address.size() < 8 || !std::equal(address.begin(), address.begin() + 8, "https://",
                                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
        return "not an https address";
    return {};
}

}  // namespace

void LinkFromWeb::Register(engine::TypeRegistry& types) {
    types.component<LinkFromWeb>("LinkFromWeb")
        .field("jsonUrl", &LinkFromWeb::jsonUrl)
        .field("timeoutSeconds", &LinkFromWeb::timeoutSeconds);
}

void LinkFromWeb::BeginRun() {
    facebook = kDefaultFacebook;
    youtube = kDefaultYoutube;
    instagram = kDefaultInstagram;
    privacyPolicy = kDefaultPrivacyPolicy;
}

void LinkFromWeb::start() { startRoutine(LoadLinks()); }

engine::Routine LinkFromWeb::LoadLinks() {
    engine::Log& log = runtime().log();
    auto* http = runtime().service<engine::HttpClient>();
    if (!http || !http->networkAvailable()) {
        log.info("Error. Check internet connection!");
        co_return;
    }
    log.info("Init links");
    std::string url = http->withOnlineBase(jsonUrl);
    // The scene value can only shorten the document limit: a larger one is cut back to it by the
    // min below.
    engine::HttpLimits limits = engine::HttpLimits::document();
    // A zero would mean no limit to the network library: a broken scene value keeps the default.
    if (timeoutSeconds > 0.0f) limits.totalTimeoutSeconds = std::min(double(timeoutSeconds), limits.totalTimeoutSeconds);
    engine::HttpResponse answer;
    // The answer is a local of this coroutine, so it stays alive across the wait and is filled
    // when the routine resumes.
    co_await http->fetch(std::move(url), *this, answer, limits);
    if (!answer.ok()) {
        log.info(answer.error);
        co_return;
    }
    engine::Result<Links> document = Links::Read(answer.body);
    if (!document) {
        log.warning("JSON Parsing null = Links");
        co_return;
    }
    ApplyLinks(*document);
}

void LinkFromWeb::ApplyLinks(const Links& document) {
    struct Member {
        const char* name;
        const std::optional<std::string>& address;
        std::string& link;
        const char* builtIn;
    };
    // Each row holds a reference to its static link, so assigning through a const Member still
    // changes the link itself.
    const Member members[] = {
        {"facebook", document.facebook, facebook, kDefaultFacebook},
        {"youtube", document.youtube, youtube, kDefaultYoutube},
        {"instagram", document.instagram, instagram, kDefaultInstagram},
        {"privacyPolicy", document.privacyPolicy, privacyPolicy, kDefaultPrivacyPolicy},
    };
    for (const Member& member : members) {
        // Resetting first means an address from an earlier document does not linger: if the new
        // one holds only a fit "youtube", the other three links return to their built-in
        // addresses.
        member.link = member.builtIn;
        if (!member.address) continue;
        if (std::string problem = whyNotLink(*member.address); !problem.empty()) {
            runtime().log().warning(std::string("Links: \"") + member.name + "\" " + QuotedForLog(*member.address) +
                                    " refused (" + problem + "); the built-in address stays");
            continue;
        }
        member.link = *member.address;
    }
}

}  // namespace game
