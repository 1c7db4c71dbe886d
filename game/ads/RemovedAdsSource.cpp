/*
 * Answers from the live source registered with the runtime, and falls back to the carried record
 * when there is none.
 */
#include "game/ads/RemovedAdsSource.h"

#include "engine/core/Runtime.h"
#include "game/shared/PersistentData.h"

namespace game {

bool RemovedAdsSource::Removed(const engine::Runtime& runtime) {
    const RemovedAdsSource* source = runtime.service<RemovedAdsSource>();
    if (source && source->alive()) return source->AdsRemoved();
    const PersistentData* data = PersistentData::instance.get();
    return data && data->isRemovedAds;
}

void RemovedAdsSource::TakeCharge() { runtime().provide<RemovedAdsSource>(this); }

void RemovedAdsSource::LetGo() {
    // A source that has already been replaced must not clear its successor.
    if (runtime().service<RemovedAdsSource>() == this) runtime().provide<RemovedAdsSource>(nullptr);
}

}  // namespace game
