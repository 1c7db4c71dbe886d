#pragma once

#include "engine/core/System.h"
#include "game/ads/PlayerWallet.h"

namespace engine {
class Runtime;
}

namespace game {

// The garage's side of PlayerWallet: the balance and the adverts flag of the garage of the menu
// scene now loaded, changed only through its PlayerCoin.
class GarageWallet final : public engine::System, public PlayerWallet {
public:
    bool Ready() const override;
    std::int32_t Coins() const override;
    bool AddCoins(std::int32_t amount) override;
    bool RemovedAds() const override;

    // Adds the runtime's wallet, once.
    static void Provide(engine::Runtime& runtime);
};

}  // namespace game
