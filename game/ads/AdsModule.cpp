/*
 * Registers the advert components' types, the online extras and an "adverts" field for the
 * automation state. The field is computed on demand by advertsState from the bridge and the live
 * front, so nothing here has to keep a copy up to date.
 */
#include "game/ads/AdsModule.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/host/AdvertBridge.h"
#include "game/ads/ADMaker.h"
#include "game/ads/ADManager.h"
#include "game/ads/AdConsent.h"
#include "game/ads/EmailManager.h"
#include "game/ads/MoreGameManager.h"
#include "game/ads/OnlineState.h"
#include "game/ads/PolicyManager.h"

namespace game {

namespace {
// The host, its last calls and the front's timer and last placement; null without a bridge.
nlohmann::ordered_json advertsState(engine::Runtime& runtime) {
    auto* bridge = runtime.service<engine::AdvertBridge>();
    if (!bridge) return nullptr;
    // Made as an array because a default json value is null: with no calls the field reads [] and
    // not null.
    nlohmann::ordered_json calls = nlohmann::ordered_json::array();
    for (const std::string& call : bridge->recentCalls()) calls.push_back(call);
    // Read from the handle and not through Instance, which could create a front just to report on
    // it.
    const ADManager* front = ADManager::instance.get();
    return {{"host", std::string(bridge->hostKind())},
            {"calls", std::move(calls)},
            {"timer", front ? nlohmann::ordered_json(front->timer) : nlohmann::ordered_json(nullptr)},
            {"autoAdStart", front ? front->autoAdStart : false},
            {"currentAD", std::string(NameOf(ADManager::currentAD))}};
}
}  // namespace

void RegisterAdsModule(engine::Runtime& runtime) {
    ADManager::Register(runtime.types());
    ADMaker::Register(runtime.types());
    AdConsent::Register(runtime.types());
    EmailManager::Register(runtime.types());
    MoreGameManager::Register(runtime.types());
    PolicyManager::Register(runtime.types());
    runtime.automation().addField("adverts", [&runtime] { return advertsState(runtime); });
    RegisterOnlineExtras(runtime);
}

}  // namespace game
