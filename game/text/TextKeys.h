#pragma once

#include <array>
#include <string_view>

namespace game {

// Every key the game's code looks up by name. Each language's table must hold all of them;
// the tables are checked against this list. Labels placed in scenes carry further keys.
inline constexpr std::array<std::string_view, 20> kGameTextKeys = {
    // Why a level was lost.
    "crashed", "redLight", "outOfRoad", "timeIsUp",
    // Garage purchases: "buy" precedes a price, "doYouWantBuy" has {0} for the price, "bought"
    // stands for the price of an upgrade already bought.
    "buy", "doYouWantBuy", "bought",
    // Store messages: "purchasedCoin" has {0} for the amount.
    "purchasedCoin", "purchasedAllCars", "purchasedStarter", "purchased3x", "purchasedAds",
    // Option values.
    "steering", "tilt", "arrow", "english", "turkish", "backView", "driverView", "frontView",
};

}  // namespace game
