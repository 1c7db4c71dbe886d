/*
 * Shows a promotion for another game and pays coins for opening it. start first pays prizes left
 * over, then, with a network, loads the document, checks it against the player's earlier answer
 * and displays the picture from the cache or the net. OpenPlatformStore and CloseCrossPromotion
 * record the answer under gameId, which decides whether later starts show the promotion again. A
 * prize is stored as owed before it is paid, so WaitAndGivePrize and PayOwedPrizes draw on the
 * same debts.
 */
#include "game/ads/CrossPromotion.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/FileIo.h"
#include "engine/io/LinkOpener.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/Gift.h"
#include "game/ads/OnlineDraws.h"
#include "game/ads/PlayerWallet.h"
#include "game/ads/PromotionAnswers.h"
#include "game/ads/PromotionPicture.h"
#include "game/shared/NumberText.h"

namespace game {

namespace {

// A zero would mean no limit to the network library: a broken scene value keeps the default.
double timeoutOf(float sceneSeconds, double defaultSeconds) {
    // The scene can shorten the limit but not extend it: with a default of 10, a scene value of 4
    // gives 4, 25 gives 10, and 0 or -1 gives 10.
    return sceneSeconds > 0.0f ? std::min(double(sceneSeconds), defaultSeconds) : defaultSeconds;
}

}  // namespace

void CrossPromotion::Register(engine::TypeRegistry& types) {
    types.component<CrossPromotion>("CrossPromotion")
        .field("jsonRawURL", &CrossPromotion::jsonRawURL)
        .field("Panel_CrossPromotion", &CrossPromotion::Panel_CrossPromotion)
        .field("RewardPanel", &CrossPromotion::RewardPanel)
        .field("Image_Background", &CrossPromotion::Image_Background)
        .field("buttonText", &CrossPromotion::buttonText)
        .field("rewardText", &CrossPromotion::rewardText)
        .field("gameId", &CrossPromotion::gameId)
        .field("global_playStoreID", &CrossPromotion::global_playStoreID)
        .field("isReward", &CrossPromotion::isReward)
        .field("rewardAmount", &CrossPromotion::rewardAmount)
        .field("imageDirectory", &CrossPromotion::imageDirectory)
        .field("documentTimeoutSeconds", &CrossPromotion::documentTimeoutSeconds)
        .field("pictureTimeoutSeconds", &CrossPromotion::pictureTimeoutSeconds)
        .operation("OpenPlatformStore", &CrossPromotion::OpenPlatformStore)
        .operation("CloseCrossPromotion", &CrossPromotion::CloseCrossPromotion);
}

void CrossPromotion::start() {
    // Started before the network check, since paying a stored debt needs only the store and the
    // wallet.
    startRoutine(PayOwedPrizes());
    auto* http = runtime().service<engine::HttpClient>();
    if (!http || !http->networkAvailable()) {
        runtime().log().info("Error. Check internet!");
        return;
    }
    startRoutine(Load_CrossPromotion());
}

engine::Result<CrossPromotion_Game> CrossPromotion::ParseJSON_ToGame(std::string_view json) {
    return ReadPromotionDocument(json);
}

std::string CrossPromotion::GetImageDirectory() {
    const auto* folder = runtime().service<engine::DataDirectory>();
    // With no data folder the directory is empty, and so is each path built from it. CachedPicture
    // and StorePicture take an empty path as "no cache", so the picture is then fetched for each
    // display.
    imageDirectory = folder && !folder->path.empty() ? folder->path.string() + "/CrossCache" : std::string();
    return imageDirectory;
}

std::string CrossPromotion::GetImagePath(std::string_view name) {
    const std::string directory = GetImageDirectory();
    // The name is checked here too, not only by the document's reader: no path leaves the folder.
    if (directory.empty() || !IsPromotionName(name)) return {};
    return directory + "/" + std::string(name) + ".jpg";
}

engine::Routine CrossPromotion::Load_CrossPromotion() {
    engine::Log& log = runtime().log();
    auto* http = runtime().service<engine::HttpClient>();
    if (!http) co_return;
    log.info("Initilize Cross Promotion...");
    std::string url = http->withOnlineBase(jsonRawURL);
    engine::HttpLimits limits = engine::HttpLimits::document();
    limits.totalTimeoutSeconds = timeoutOf(documentTimeoutSeconds, limits.totalTimeoutSeconds);
    engine::HttpResponse answer;
    co_await http->fetch(std::move(url), *this, answer, limits);
    if (!answer.ok()) {
        log.warning("Load json file error: " + answer.error);
        co_return;
    }
    engine::Result<CrossPromotion_Game> parsed = ParseJSON_ToGame(answer.body);
    if (!parsed) {
        log.warning("Cannot serialize json to object");
        log.info("cross promotion: the document is refused: " + parsed.error());
        co_return;
    }
    const CrossPromotion_Game game = std::move(parsed).value();
    const PlayerWallet* wallet = PlayerWallet::Of(runtime());
    // A wallet that reports removed adverts stops the promotion as well; without a wallet only the
    // document's own switch counts.
    if (!game.showPromo || (wallet && wallet->RemovedAds())) {
        log.info("show promo false, breaking");
        co_return;
    }
    gameId = game.id;
    global_playStoreID = game.playStoreID;
    if (engine::Text* caption = buttonText.get()) caption->text = game.btnText;
    rewardAmount = game.rewardAmount;
    isReward = game.isReward;

    const auto* store = runtime().service<engine::SettingsStore>();
    const PromotionAnswers::Answer answered =
        store ? PromotionAnswers::Read(*store, gameId) : PromotionAnswers::Unanswered;
    // An opened promotion is not shown again. A closed one returns only when the draw below gives
    // 1, and an unanswered one goes straight to the display.
    if (answered == PromotionAnswers::Opened) co_return;
    if (answered == PromotionAnswers::Closed && OnlineDraws::Of(runtime()).range(0, 4) != 1) co_return;
    // The display takes the game by reference across its own waits. That holds because the local
    // lives in this routine's frame, which stays suspended here until the display ends; starting
    // it separately would leave the reference dangling.
    co_await DisplayCrossPromotion(game);
}

std::shared_ptr<const engine::Image> CrossPromotion::CachedPicture(const std::string& file) {
    if (file.empty() || !engine::fileExists(file)) return nullptr;
    engine::Result<engine::Image> cached = PromotionPicture::ReadCached(file);
    if (cached) return std::make_shared<const engine::Image>(std::move(cached).value());
    // A damaged file would otherwise stand in for the picture for good.
    runtime().log().info("cross promotion: the cached picture cannot be read (" + cached.error() +
                         "); it is fetched again");
    // The error_code overload does not throw; if the file cannot be removed, the picture is still
    // fetched.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return nullptr;
}

void CrossPromotion::StorePicture(const std::string& file, const engine::Image& picture) {
    if (file.empty()) return;
    // A failed write is only logged: the picture in memory is shown all the same, and a later
    // display has to fetch it again.
    if (engine::Result<> written = PromotionPicture::WriteCached(file, picture); !written)
        runtime().log().warning("cross promotion: the picture is not cached: " + written.error());
}

engine::Routine CrossPromotion::DisplayCrossPromotion(const CrossPromotion_Game& game) {
    engine::Log& log = runtime().log();
    const std::string file = GetImagePath(game.name);
    std::shared_ptr<const engine::Image> picture = CachedPicture(file);
    auto* http = runtime().service<engine::HttpClient>();
    if (!picture && http) {
        std::string url = game.image;
        engine::HttpLimits limits = engine::HttpLimits::picture();
        limits.totalTimeoutSeconds = timeoutOf(pictureTimeoutSeconds, limits.totalTimeoutSeconds);
        engine::HttpResponse answer;
        co_await http->fetch(std::move(url), *this, answer, limits);
        // A failed download or decoding does not end the routine: picture stays null, the
        // background keeps what it had, and the panel can still open.
        if (!answer.ok()) {
            log.info(answer.error);
        } else {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(answer.body.data());
            engine::Result<engine::Image> decoded = PromotionPicture::Decode({bytes, answer.body.size()});
            if (!decoded) {
                log.info("cross promotion: the picture cannot be read: " + decoded.error());
            } else {
                picture = std::make_shared<const engine::Image>(std::move(decoded).value());
                StorePicture(file, *picture);
            }
        }
    }
    if (picture) {
        if (engine::RawImage* background = Image_Background.get()) background->picture = picture;
    }
    // While isFirstOpen is set the panel stays shut, though the picture has been loaded and cached
    // by now; the flag is cleared either way. Gift::isShowingAds also keeps the panel from
    // opening.
    if (!isFirstOpen && !Gift::isShowingAds) setActive(Panel_CrossPromotion, true);
    isFirstOpen = false;
}

void CrossPromotion::OpenPlatformStore() {
    if (auto* links = runtime().service<engine::LinkOpener>()) links->open(global_playStoreID);
    else runtime().log().warning("link: this run cannot open " + global_playStoreID);
    setActive(Panel_CrossPromotion, false);
    auto* store = runtime().service<engine::SettingsStore>();
    // Answers and debts are kept per game, so without an id nothing can be recorded and no prize
    // is given.
    if (!store || gameId.empty()) return;
    // A second press (two inputs in one frame) finds the game already opened and pays nothing.
    const bool firstOpening = PromotionAnswers::Read(*store, gameId) != PromotionAnswers::Opened;
    PromotionAnswers::Write(*store, gameId, PromotionAnswers::Opened);
    if (!isReward || !firstOpening || rewardAmount <= 0) return;
    // The debt is stored before the delay starts, so if the wait is cut short, PayOwedPrizes can
    // still find it at a later start.
    PromotionAnswers::Owe(*store, gameId, rewardAmount);
    startRoutine(WaitAndGivePrize());
}

void CrossPromotion::CloseCrossPromotion() {
    setActive(Panel_CrossPromotion, false);
    auto* store = runtime().service<engine::SettingsStore>();
    if (store && !gameId.empty()) PromotionAnswers::Write(*store, gameId, PromotionAnswers::Closed);
}

engine::Routine CrossPromotion::WaitAndGivePrize() {
    // Copied before the wait, because the member may name another game by the time the prize is
    // paid.
    const std::string paidFor = gameId;
    co_await engine::Wait::seconds(kPrizeDelaySeconds);
    auto* store = runtime().service<engine::SettingsStore>();
    PlayerWallet* wallet = PlayerWallet::Of(runtime());
    // Without a balance to take it the prize stays owed, for the next menu start.
    if (!store || !wallet || !wallet->Ready()) co_return;
    // Taking the debt before adding the coins makes the payment single: if PayOwedPrizes got to it
    // first, nothing comes back here and the routine ends.
    std::optional<std::int32_t> owed = PromotionAnswers::TakeOwed(*store, paidFor);
    if (!owed) co_return;
    wallet->AddCoins(*owed);
    co_await ShowReward(*owed);
}

engine::Routine CrossPromotion::PayOwedPrizes() {
    auto* store = runtime().service<engine::SettingsStore>();
    PlayerWallet* wallet = PlayerWallet::Of(runtime());
    if (!store || !wallet || !wallet->Ready()) co_return;
    // Summed in 64 bits because several debts together can pass the 32-bit range. Debts of
    // 2,000,000,000 and 500,000,000 make 2,500,000,000, which the caption below caps at
    // 2,147,483,647; the wallet has been given each amount in full.
    std::int64_t paid = 0;
    for (const std::string& game : PromotionAnswers::OwedGames(*store)) {
        std::optional<std::int32_t> owed = PromotionAnswers::TakeOwed(*store, game);
        if (!owed) continue;
        wallet->AddCoins(*owed);
        paid += *owed;
    }
    // One panel for the whole sum, not one per game; with nothing paid the panel stays closed.
    if (paid > 0) co_await ShowReward(static_cast<std::int32_t>(std::min<std::int64_t>(paid, INT32_MAX)));
}

engine::Routine CrossPromotion::ShowReward(std::int32_t amount) {
    setActive(RewardPanel, true);
    if (engine::Text* caption = rewardText.get()) caption->text = "Earned coin " + GroupThousands(amount);
    co_await engine::Wait::seconds(kRewardShownSeconds);
    setActive(RewardPanel, false);
}

}  // namespace game
