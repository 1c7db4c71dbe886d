#include "game/ads/AdsModule.h"

#include "engine/core/Runtime.h"
#include "game/ads/ADManager.h"
#include "game/ads/OnlineState.h"

namespace game {

void RegisterAdsModule(engine::Runtime& runtime) {
    ADManager::Register(runtime.types());
    RegisterOnlineExtras(runtime);
}

}  // namespace game
