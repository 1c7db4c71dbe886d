/*
 * Registers the components of the online extras, provides their random stream and adds four fields
 * to the automation state. Each field is a callback that gathers its values when it is called, so
 * it reports the state of that moment and not of registration.
 */
#include "game/ads/OnlineState.h"

#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/CrossPromotion.h"
#include "game/ads/Gift.h"
#include "game/ads/OnlineDraws.h"
#include "game/ads/PromotionAnswers.h"
#include "game/shared/LinkFromWeb.h"

namespace game {

// Three of the callbacks hold the runtime by reference, so they must not be called once it is
// destroyed.
void RegisterOnlineExtras(engine::Runtime& runtime) {
    Gift::Register(runtime.types());
    LinkFromWeb::Register(runtime.types());
    CrossPromotion::Register(runtime.types());
    OnlineDraws::Provide(runtime);

    runtime.automation().addField("downloads", [&runtime]() -> nlohmann::ordered_json {
        const auto* http = runtime.service<engine::HttpClient>();
        if (!http) return nullptr;
        return http->pendingCount();
    });
    // Needs no runtime and no null case: the addresses are static members, readable without a
    // LinkFromWeb component.
    runtime.automation().addField("links", []() -> nlohmann::ordered_json {
        return {{"facebook", LinkFromWeb::facebook},
                {"youtube", LinkFromWeb::youtube},
                {"instagram", LinkFromWeb::instagram},
                {"privacyPolicy", LinkFromWeb::privacyPolicy}};
    });
    runtime.automation().addField("gifts", [&runtime]() -> nlohmann::ordered_json {
        const auto* store = runtime.service<engine::SettingsStore>();
        if (!store) return nullptr;
        nlohmann::ordered_json gifts = {{"facebook", store->getInt(Gift::kFacebookKey, 0)},
                                        {"youtube", store->getInt(Gift::kYoutubeKey, 0)},
                                        {"instagram", store->getInt(Gift::kInstagramKey, 0)}};
        // The number belongs to a component, so it is added only when one is found. isShowingAds
        // is static and still tells the last draw when none is loaded.
        if (const Gift* gift = runtime.findComponent<Gift>(true)) gifts["randomInt"] = gift->randomInt;
        gifts["isShowingAds"] = Gift::isShowingAds;
        return gifts;
    });
    runtime.automation().addField("crossPromotion", [&runtime]() -> nlohmann::ordered_json {
        const auto* store = runtime.service<engine::SettingsStore>();
        const CrossPromotion* promotion = runtime.findComponent<CrossPromotion>(true);
        if (!store || !promotion) return nullptr;
        // An empty gameId has no answer to look up, so 0 is reported without reading the store; a
        // closed promotion reports 2. prizesOwed counts the debts of all games, not only of this
        // one.
        return {{"gameId", promotion->gameId},
                {"answer", promotion->gameId.empty() ? 0 : int(PromotionAnswers::Read(*store, promotion->gameId))},
                {"isFirstOpen", CrossPromotion::isFirstOpen},
                {"prizesOwed", PromotionAnswers::OwedGames(*store).size()}};
    });
}

}  // namespace game
