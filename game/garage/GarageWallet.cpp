/*
 * Answers for the player's wallet by finding the current garage on each call, so it keeps no
 * balance that could go stale when the menu scene changes. Without a garage, the balance reads 0
 * and a grant is refused.
 */
#include "game/garage/GarageWallet.h"

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"
#include "game/garage/Garage.h"

namespace game {

bool GarageWallet::Ready() const { return Garage::instance.get() != nullptr; }

std::int32_t GarageWallet::Coins() const {
    Garage* garage = Garage::instance.get();
    return garage ? garage->PlayerCoin() : 0;
}

bool GarageWallet::AddCoins(std::int32_t amount) {
    Garage* garage = Garage::instance.get();
    if (!garage) return false;
    // Negative amounts become 0, so -50 takes nothing away and still returns true.
    garage->AddCoins(std::max<std::int32_t>(amount, 0));
    return true;
}

bool GarageWallet::RemovedAds() const {
    Garage* garage = Garage::instance.get();
    return garage && garage->removedAds;
}

void GarageWallet::Provide(engine::Runtime& runtime) {
    // A wallet already provided, of whatever kind, is kept.
    if (PlayerWallet::Of(runtime)) return;
    GarageWallet& wallet = runtime.addSystem(std::make_unique<GarageWallet>());
    runtime.provide<PlayerWallet>(&wallet);
}

}  // namespace game
