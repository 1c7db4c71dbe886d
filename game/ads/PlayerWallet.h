#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}

namespace game {

// What the gifts and the cross promotion need of the player's progress: the coin balance and
// whether the adverts were bought away. The garage owns both and stands above this folder, so
// it hands the runtime this service instead of the online extras reaching up to it.
class PlayerWallet {
public:
    virtual ~PlayerWallet() = default;

    // False while no garage holds the balance (another scene, a test without one): coins can
    // be neither read nor added then.
    virtual bool Ready() const = 0;
    virtual std::int32_t Coins() const = 0;
    // Adds `amount` (0 or more) through the garage's PlayerCoin, which shows and saves the
    // balance; the sum stops at the largest balance instead of wrapping. False when not Ready.
    virtual bool AddCoins(std::int32_t amount) = 0;
    virtual bool RemovedAds() const = 0;

    // The runtime's wallet; nullptr when none was provided.
    static PlayerWallet* Of(const engine::Runtime& runtime);
};

}  // namespace game
