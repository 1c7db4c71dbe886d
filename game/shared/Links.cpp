/*
 * Turns a downloaded body into up to four optional addresses, passing on the reader's error if it
 * is no JSON object. Whether an address is fit to open is left to LinkFromWeb.
 */
#include "game/shared/Links.h"

#include <nlohmann/json.hpp>

#include "game/shared/DownloadedJson.h"

namespace game {

engine::Result<Links> Links::Read(std::string_view body) {
    engine::Result<nlohmann::json> document = ReadDownloadedObject(body);
    if (!document) return engine::fail(document.error());
    auto member = [&](const char* name) -> std::optional<std::string> {
        // Returns a copy, because the pointer leads into the JSON document, which is gone once
        // Read returns.
        if (const std::string* text = StringMember(*document, name)) return *text;
        return std::nullopt;
    };
    Links links;
    links.facebook = member("facebook");
    links.youtube = member("youtube");
    links.instagram = member("instagram");
    links.privacyPolicy = member("privacyPolicy");
    return links;
}

}  // namespace game
