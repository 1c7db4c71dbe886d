/*
 * Pays coins for the first visit to each social page and draws the number that can hold back the
 * cross promotion. awake makes the draw, and start restores the ticks of pages already paid, from
 * the settings store. A press goes through Visit, which opens the page and then, if its key is
 * still unset, starts the delayed tick, stores the key and pays through PlayerWallet. The draw's
 * outcome and the first-start flag are static, so they outlast the component.
 */
#include "game/ads/Gift.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/LinkOpener.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/OnlineDraws.h"
#include "game/ads/PlayerWallet.h"
#include "game/shared/LinkFromWeb.h"
#include "game/shared/NumberText.h"
#include "game/shared/UIManager.h"

namespace game {

namespace {
std::string EarnedCoinCaption(std::int32_t amount) {
    std::string caption = GroupThousands(amount);
    caption.insert(caption.begin(), '+');
    return caption;
}
}  // namespace

void Gift::Register(engine::TypeRegistry& types) {
    types.component<Gift>("Gift")
        .field("randomInt", &Gift::randomInt)
        .operation("Facebook", &Gift::Facebook)
        .operation("Youtube", &Gift::Youtube)
        .operation("Instagram", &Gift::Instagram)
        .operation("WatchVideo", &Gift::WatchVideo)
        .operation("ShowAd", &Gift::ShowAd);
}

void Gift::BeginRun() {
    isShowingAds = false;
    isFirstStart = true;
}

void Gift::awake() {
    // OnlineDraws supplies its own stream when it was provided, so this draw then leaves the
    // runtime's shared sequence where it was.
    randomInt = OnlineDraws::Of(runtime()).range(0, 4);
    isShowingAds = randomInt == 2;
}

void Gift::start() {
    UIManager* ui = UIManager::instance.get();
    const auto* store = runtime().service<engine::SettingsStore>();
    if (ui && store) {
        const std::pair<const char*, const engine::Handle<engine::Object>*> buttons[] = {
            {kFacebookKey, &ui->fb}, {kYoutubeKey, &ui->yt}, {kInstagramKey, &ui->insta}};
        for (const auto& [key, button] : buttons) {
            // A key still at 0 leaves its button and the badge untouched; a single paid page is
            // enough to hide the badge.
            if (store->getInt(key, 0) == 0) continue;
            if (engine::Object* b = button->get()) ShowTick(*b);
            if (engine::Object* badge = ui->notification.get()) badge->setActive(false);
        }
    }
    // Cleared even when the UI or the store is absent and no tick could be restored.
    isFirstStart = false;
}

// A run without an HTTP client counts as offline, so Visit does nothing there.
bool Gift::CheckInternet() const {
    const auto* http = runtime().service<engine::HttpClient>();
    return http && http->networkAvailable();
}

void Gift::ShowTick(engine::Object& button) {
    std::vector<engine::RectTransform*> rects = button.getComponentsInChildren<engine::RectTransform>(true);
    // The size checks let simpler buttons through: with two rectangles the tick is shown and
    // nothing is hidden, with one nothing changes.
    if (rects.size() > 1) rects[1]->object().setActive(true);
    if (rects.size() > 2) rects[2]->object().setActive(false);
}

void Gift::Facebook() {
    UIManager* ui = UIManager::instance.get();
    // Without a UIManager an empty handle is passed: the page still opens and can still pay, and
    // only the tick is skipped.
    Visit(kFacebookKey, LinkFromWeb::facebook, ui ? ui->fb : engine::Handle<engine::Object>{});
}

void Gift::Youtube() {
    UIManager* ui = UIManager::instance.get();
    Visit(kYoutubeKey, LinkFromWeb::youtube, ui ? ui->yt : engine::Handle<engine::Object>{});
}

void Gift::Instagram() {
    UIManager* ui = UIManager::instance.get();
    Visit(kInstagramKey, LinkFromWeb::instagram, ui ? ui->insta : engine::Handle<engine::Object>{});
}

void Gift::Visit(const char* key, const std::string& link, const engine::Handle<engine::Object>& button) {
    // Leaves before anything is stored, so an offline press does not use up the reward.
    if (!CheckInternet()) return;
    if (auto* links = runtime().service<engine::LinkOpener>()) links->open(link);
    else runtime().log().warning("link: this run cannot open " + link);
    auto* store = runtime().service<engine::SettingsStore>();
    PlayerWallet* wallet = PlayerWallet::Of(runtime());
    // Without a store the reward could not be remembered, and without a balance not paid: it
    // then waits for a run that has both.
    if (!store || !wallet || !wallet->Ready() || store->getInt(key, 0) != 0) return;
    startRoutine(Wait(button));
    // Remembered before it is paid: a crash between the two loses one reward, never pays twice.
    store->setInt(key, 1);
    wallet->AddCoins(kReward);
}

// The handle is taken by value because the routine outlives the call to Visit that started it; a
// reference could dangle by the time the wait ends.
engine::Routine Gift::Wait(engine::Handle<engine::Object> button) {
    co_await engine::Wait::seconds(kTickDelaySeconds);
    if (engine::Object* b = button.get()) ShowTick(*b);
}

engine::Routine Gift::ShowEarnedCoin(std::int32_t amount) {
    UIManager* ui = UIManager::instance.get();
    // Kept as a handle and resolved again after the wait, because the label may be destroyed
    // during those 2 seconds.
    engine::Handle<engine::Text> label = ui ? ui->earnedCoinText : engine::Handle<engine::Text>{};
    if (engine::Text* text = label.get()) {
        text->object().setActive(true);
        text->text = EarnedCoinCaption(amount);
    }
    co_await engine::Wait::seconds(kEarnedCoinSeconds);
    if (engine::Text* text = label.get()) text->object().setActive(false);
}

}  // namespace game
