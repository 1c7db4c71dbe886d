/*
 * Looks up the wallet service that the runtime was given.
 */
#include "game/ads/PlayerWallet.h"

#include "engine/core/Runtime.h"

namespace game {

PlayerWallet* PlayerWallet::Of(const engine::Runtime& runtime) { return runtime.service<PlayerWallet>(); }

}  // namespace game
