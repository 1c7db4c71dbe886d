#include "game/shared/LinkFromWeb.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/LinkAddress.h"
#include "engine/net/HttpClient.h"
#include "game/shared/DownloadedJson.h"
#include "game/shared/PlainText.h"

namespace game {

namespace {

// Why a downloaded address may not become a link, or empty when it may: the browser is handed
// only absolute https addresses with a host.
std::string whyNotLink(const std::string& address) {
    if (address.empty()) return "it is empty";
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
    engine::HttpLimits limits = engine::HttpLimits::document();
    // A zero would mean no limit to the network library: a broken scene value keeps the default.
    if (timeoutSeconds > 0.0f) limits.totalTimeoutSeconds = std::min(double(timeoutSeconds), limits.totalTimeoutSeconds);
    engine::HttpResponse answer;
    co_await http->fetch(std::move(url), *this, answer, limits);
    if (!answer.ok()) {
        log.info(answer.error);
        co_return;
    }
    engine::Result<nlohmann::json> document = ReadDownloadedObject(answer.body);
    if (!document) {
        log.warning("JSON Parsing null = Links");
        co_return;
    }
    ApplyLinks(*document);
}

void LinkFromWeb::ApplyLinks(const nlohmann::json& document) {
    struct Member {
        const char* name;
        std::string& link;
        const char* builtIn;
    };
    const Member members[] = {
        {"facebook", facebook, kDefaultFacebook},
        {"youtube", youtube, kDefaultYoutube},
        {"instagram", instagram, kDefaultInstagram},
        {"privacyPolicy", privacyPolicy, kDefaultPrivacyPolicy},
    };
    for (const Member& member : members) {
        member.link = member.builtIn;
        auto it = document.find(member.name);
        if (it == document.end()) continue;
        const std::string* address = StringMember(document, member.name);
        std::string problem = address ? whyNotLink(*address) : "not a string";
        if (problem.empty()) {
            member.link = *address;
        } else {
            runtime().log().warning(std::string("Links: \"") + member.name + "\" " +
                                    (address ? QuotedForLog(*address) + " " : std::string()) + "refused (" + problem +
                                    "); the built-in address stays");
        }
    }
}

}  // namespace game
