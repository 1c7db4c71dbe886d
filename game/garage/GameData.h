#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace game {

// The player record. Member order is the order of the stored text.
struct GameData {
    std::uint8_t ownedCarIndex = 0;
    std::int32_t playerCoin = 0;
    std::uint8_t unlockedCheckpoint = 1;
    std::uint8_t unlockedCareer = 1;
    bool isRemovedAds = false;
    bool is3x = false;

    // Compact JSON, members in declaration order, no spaces.
    std::string toJson() const;
    // Starts from the defaults above and takes every member the text has; unknown members are
    // ignored, and a member of the wrong type or out of its field's range keeps the default.
    // Fails when the text is not a JSON object.
    static engine::Result<GameData> fromJson(std::string_view text);

    bool operator==(const GameData&) const = default;
};

}  // namespace game
