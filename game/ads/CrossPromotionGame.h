#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace game {

// The promotion document: one JSON object, members named as the fields. A missing member, or
// one of another type, takes the empty value; other members are ignored.
struct CrossPromotion_Game {
    static constexpr std::int32_t kLargestReward = 1'000'000;
    static constexpr std::size_t kLongestButtonText = 40;  // characters

    bool showPromo = false;
    std::string id;           // the promoted game's answer is stored under it
    std::string name;         // names the cached picture
    std::string playStoreID;  // the store page the button opens
    std::string appStoreID;   // another platform's store; not used
    std::string btnText;      // the store button's caption, plain text, cut to kLongestButtonText
    bool isReward = false;
    std::int32_t rewardAmount = 0;  // 0 to kLargestReward, whatever the document says
    std::string image;              // the picture's address
};

// True for 1 to 64 letters, digits, '-' and '_': what may name a cached file or a stored answer.
bool IsPromotionName(std::string_view text);

// The document, or why it cannot be one: not a JSON object, or, when it shows a promotion, an
// "id" or "name" that IsPromotionName refuses (a name could otherwise leave the cache folder).
// The reward is clamped rather than refused.
engine::Result<CrossPromotion_Game> ReadPromotionDocument(std::string_view body);

}  // namespace game
