#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace game {

// One car's record. Member order is the order of the stored text.
struct CarDataSlots {
    static constexpr std::size_t kDefaultSlots = 8;

    bool isCarUnlocked = false;
    std::uint8_t rimIndex = 0;
    std::uint8_t colorIndex = 0;
    bool isEngineUpgraded = false;
    bool isBrakeUpgraded = false;
    bool isHandlingUpgraded = false;
    // Rim 0 and colour 0 start out owned. A stored record decides the length, which may be
    // anything from 0 up: index with care.
    std::vector<bool> rims = defaultOwned();
    std::vector<bool> colors = defaultOwned();

    std::string toJson() const;
    // As GameData::fromJson; an array member takes the stored list's length, and a list with
    // anything but true and false in it keeps the default array.
    static engine::Result<CarDataSlots> fromJson(std::string_view text);

    static std::vector<bool> defaultOwned() {
        std::vector<bool> owned(kDefaultSlots, false);
        owned[0] = true;
        return owned;
    }

    bool operator==(const CarDataSlots&) const = default;
};

}  // namespace game
