/*
 * Turns a downloaded promotion document into a CrossPromotion_Game, or into an error text.
 * ReadPromotionDocument first has the body read as a JSON object, then copies the members through
 * small readers that put an empty value in place of one they cannot use. The id and name are
 * checked only when the promotion is switched on, and after everything else is read.
 */
#include "game/ads/CrossPromotionGame.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/shared/DownloadedJson.h"
#include "game/shared/PlainText.h"

namespace game {

namespace {

constexpr std::size_t kLongestName = 64;
// Addresses and the unused store identifier are kept whole up to this, like any address.
constexpr std::size_t kLongestAddress = 2048;

// The length is counted in bytes. A text over the limit gives an empty string instead of a cut
// one, since a shortened address would lead somewhere else.
std::string stringOf(const nlohmann::json& document, const char* member, std::size_t longest) {
    const std::string* text = StringMember(document, member);
    if (!text || text->size() > longest) return {};
    return *text;
}

// Every number kind is widened to double so that it can be clamped before the cast: 5000000000
// gives 1000000, -5 gives 0 and 12.9 gives 12. A text or a boolean leaves the amount at 0.
std::int32_t rewardOf(const nlohmann::json& document) {
    auto it = document.find("rewardAmount");
    if (it == document.end()) return 0;
    double amount = 0.0;
    if (it->is_number_unsigned()) amount = double(it->get<std::uint64_t>());
    else if (it->is_number_integer()) amount = double(it->get<std::int64_t>());
    else if (it->is_number_float()) amount = it->get<double>();
    // clamp lets a NaN through, and casting one to an integer is undefined.
    if (!std::isfinite(amount)) return 0;
    return static_cast<std::int32_t>(std::clamp(amount, 0.0, double(CrossPromotion_Game::kLargestReward)));
}

}  // namespace

// Plain ASCII ranges keep the result independent of the locale. Dots, slashes and the bytes of
// multi-byte UTF-8 characters are all refused.
bool IsPromotionName(std::string_view text) {
    if (text.empty() || text.size() > kLongestName) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

engine::Result<CrossPromotion_Game> ReadPromotionDocument(std::string_view body) {
    engine::Result<nlohmann::json> document = ReadDownloadedObject(body);
    if (!document) return engine::fail(document.error());
    CrossPromotion_Game game;
    game.showPromo = BoolMember(*document, "showPromo");
    game.isReward = BoolMember(*document, "isReward");
    game.rewardAmount = rewardOf(*document);
    game.playStoreID = stringOf(*document, "playStoreID", kLongestAddress);
    game.appStoreID = stringOf(*document, "appStoreID", kLongestAddress);
    game.image = stringOf(*document, "image", kLongestAddress);
    if (const std::string* caption = StringMember(*document, "btnText"))
        game.btnText = PlainText(*caption, CrossPromotion_Game::kLongestButtonText);
    // A switched-off promotion needs no game: "off" may be all its document says.
    if (!game.showPromo) return game;
    // Read whole, so that an over-long one is refused rather than cut into another name.
    const std::string* id = StringMember(*document, "id");
    const std::string* name = StringMember(*document, "name");
    if (!id || !IsPromotionName(*id))
        return engine::fail("\"id\" " + (id ? QuotedForLog(*id) + " " : std::string("missing, ")) +
                            "is not 1 to 64 letters, digits, '-' or '_'");
    if (!name || !IsPromotionName(*name))
        return engine::fail("\"name\" " + (name ? QuotedForLog(*name) + " " : std::string("missing, ")) +
                            "is not 1 to 64 letters, digits, '-' or '_'");
    game.id = *id;
    game.name = *name;
    return game;
}

}  // namespace game
