#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace game {

// The player's answer to each promoted game, and the prizes not yet paid, in the settings store.
// Each lives under a key of its own namespace ("crossPromotion/<id>", "crossPromotionPrize/<id>"),
// never under the bare id a document names, so no document can overwrite a setting of the game
// ("gdpr", "language", a saved record...). Ids are checked by IsPromotionName before they come
// here.
struct PromotionAnswers {
    enum Answer : std::int32_t { Unanswered = 0, Opened = 1, Closed = 2 };

    static constexpr std::string_view kAnswerPrefix = "crossPromotion/";
    static constexpr std::string_view kPrizePrefix = "crossPromotionPrize/";

    static std::string AnswerKey(std::string_view gameId);
    static std::string PrizeKey(std::string_view gameId);

    // The stored answer. Earlier versions of the game kept it under the bare id: that key is
    // still read when the namespaced one is absent, holds 1 or 2, and the id is not one of the
    // game's own settings. Any other value reads as Unanswered.
    static Answer Read(const engine::SettingsStore& store, std::string_view gameId);
    static void Write(engine::SettingsStore& store, std::string_view gameId, Answer answer);

    // A prize owed for opening the store page, kept from the press until it is paid so leaving
    // the menu during the wait before it cannot lose it.
    static void Owe(engine::SettingsStore& store, std::string_view gameId, std::int32_t amount);
    // Takes the prize owed for the game out of the store, before it is paid, so it is paid at
    // most once; nothing when none is owed. The amount is 0 to the largest reward.
    static std::optional<std::int32_t> TakeOwed(engine::SettingsStore& store, std::string_view gameId);
    // The games whose prizes are still owed.
    static std::vector<std::string> OwedGames(const engine::SettingsStore& store);

    // The keys the game itself stores that a promoted game's id could spell; an old bare-id
    // answer is never read from one of them.
    static bool IsGameSetting(std::string_view key);
};

}  // namespace game
