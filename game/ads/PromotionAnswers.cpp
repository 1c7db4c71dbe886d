/*
 * Keeps the answer and the unpaid prize of each promoted game in the settings store. Write stores
 * an answer and Read finds it, falling back to the bare id; Owe records a prize, OwedGames lists
 * the ids that have one, and TakeOwed removes and returns it. The presence of a prize key is what
 * marks a debt, whatever its amount.
 */
#include "game/ads/PromotionAnswers.h"

#include <algorithm>
#include <array>

#include "engine/prefs/SettingsStore.h"
#include "game/ads/CrossPromotionGame.h"

namespace game {

namespace {
// Every key the game keeps that IsPromotionName accepts (the saved records and the window's
// keys hold '/' or '.', which no id can). Options, text, consent and the social rewards.
constexpr std::array<std::string_view, 9> kGameSettings = {
    "control", "language", "cameraView", "sound", "localization", "gdpr", "facebook", "youtube", "instagram",
};
}  // namespace

std::string PromotionAnswers::AnswerKey(std::string_view gameId) { return std::string(kAnswerPrefix) + std::string(gameId); }

std::string PromotionAnswers::PrizeKey(std::string_view gameId) { return std::string(kPrizePrefix) + std::string(gameId); }

bool PromotionAnswers::IsGameSetting(std::string_view key) {
    return std::find(kGameSettings.begin(), kGameSettings.end(), key) != kGameSettings.end();
}

PromotionAnswers::Answer PromotionAnswers::Read(const engine::SettingsStore& store, std::string_view gameId) {
    auto known = [](int value) { return value == Opened || value == Closed ? Answer(value) : Unanswered; };
    const std::string key = AnswerKey(gameId);
    // A namespaced key settles the matter even with an unknown value: a stored 7 reads as
    // Unanswered and the bare id is not consulted.
    if (store.has(key)) return known(store.getInt(key, Unanswered));
    // Without the first check a game with the id "sound" would take the sound option for its
    // answer, and a stored 1 would read as Opened.
    if (IsGameSetting(gameId) || !store.has(gameId)) return Unanswered;
    return known(store.getInt(gameId, Unanswered));
}

void PromotionAnswers::Write(engine::SettingsStore& store, std::string_view gameId, Answer answer) {
    store.setInt(AnswerKey(gameId), answer);
}

void PromotionAnswers::Owe(engine::SettingsStore& store, std::string_view gameId, std::int32_t amount) {
    store.setInt(PrizeKey(gameId), std::clamp<std::int32_t>(amount, 0, CrossPromotion_Game::kLargestReward));
}

std::optional<std::int32_t> PromotionAnswers::TakeOwed(engine::SettingsStore& store, std::string_view gameId) {
    const std::string key = PrizeKey(gameId);
    if (!store.has(key)) return std::nullopt;
    // Read before the key is removed, then clamped again on return, because the stored number need
    // not come from Owe: -50 gives 0. A key holding 0 returns 0, not an empty result.
    const int amount = store.getInt(key, 0);
    store.remove(key);
    return std::clamp<std::int32_t>(amount, 0, CrossPromotion_Game::kLargestReward);
}

std::vector<std::string> PromotionAnswers::OwedGames(const engine::SettingsStore& store) {
    std::vector<std::string> games;
    // Cuts the prefix off to recover the id: "crossPromotionPrize/abc" gives "abc". Answer keys do
    // not match, since their slash comes where this prefix has "Prize".
    for (const std::string& key : store.keysWithPrefix(kPrizePrefix)) games.push_back(key.substr(kPrizePrefix.size()));
    return games;
}

}  // namespace game
