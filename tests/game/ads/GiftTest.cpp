#include <gtest/gtest.h>

#include <set>

#include "game/ads/Gift.h"
#include "game/garage/Garage.h"
#include "game/shared/LinkFromWeb.h"
#include "tests/game/ads/OnlineFixture.h"

namespace game::testing {
namespace {

struct SocialButton {
    const char* path;
    const char* key;
    const std::string* link;
};
const SocialButton kButtons[] = {
    {"Canvas/Panels/Gifts/Facebook", Gift::kFacebookKey, &LinkFromWeb::facebook},
    {"Canvas/Panels/Gifts/Youtube", Gift::kYoutubeKey, &LinkFromWeb::youtube},
    {"Canvas/Panels/Gifts/Instagram", Gift::kInstagramKey, &LinkFromWeb::instagram},
};

class GiftTest : public OnlineTest {
protected:
    void openGifts() {
        click("Canvas/Panels/Main/Gifts");
        seconds(0.6f);
    }
    bool ticked(const std::string& button) { return object(button + "/Tick").activeSelf(); }
    bool captionShown(const std::string& button) { return object(button + "/Reward").activeSelf(); }
    bool badgeShown() { return object("Canvas/Panels/Main/Gifts/Notification").activeSelf(); }
};

// Each page pays once: the coins at once, the tick 2.5 s later, and later presses only open it.
TEST_F(GiftTest, EachSocialButtonOpensItsPageAndPaysTwoThousandOnce) {
    startOnline();
    openGifts();
    int coins = 0;
    for (const SocialButton& b : kButtons) {
        SCOPED_TRACE(b.path);
        opened.clear();
        click(b.path);
        coins += Gift::kReward;
        EXPECT_EQ(opened, std::vector<std::string>{*b.link});
        EXPECT_EQ(Garage::instance->playerCoin, coins);
        EXPECT_EQ(object("Canvas/CoinBar/CoinText").getComponent<engine::Text>()->text, Garage::FormatCoins(coins));
        EXPECT_EQ(store->getInt(b.key, 0), 1);
        EXPECT_TRUE(saved->hasGameData());
        EXPECT_EQ(saved->readGameData().playerCoin, coins);
        // The tick waits 2.5 s of game time.
        seconds(2.4f);
        EXPECT_FALSE(ticked(b.path));
        EXPECT_TRUE(captionShown(b.path));
        seconds(0.2f);
        EXPECT_TRUE(ticked(b.path));
        EXPECT_FALSE(captionShown(b.path));

        opened.clear();
        click(b.path);
        EXPECT_EQ(opened, std::vector<std::string>{*b.link});
        EXPECT_EQ(Garage::instance->playerCoin, coins);
    }
}

// The rewards live in the stored settings: a new run shows the ticks, hides the badge, and
// pays nothing again.
TEST_F(GiftTest, RewardsStayPaidAcrossRestarts) {
    startOnline();
    openGifts();
    for (const SocialButton& b : kButtons) click(b.path);
    EXPECT_EQ(Garage::instance->playerCoin, 3 * Gift::kReward);
    runtime.reset();

    BeginRun();
    startOnline();
    EXPECT_FALSE(badgeShown());
    for (const SocialButton& b : kButtons) {
        EXPECT_TRUE(ticked(b.path)) << b.path;
        EXPECT_FALSE(captionShown(b.path)) << b.path;
    }
    openGifts();
    for (const SocialButton& b : kButtons) click(b.path);
    EXPECT_EQ(Garage::instance->playerCoin, 3 * Gift::kReward);
    EXPECT_EQ(opened.size(), 6u);
}

TEST_F(GiftTest, OneStoredRewardTicksItsButtonAndHidesTheBadge) {
    store->setInt(Gift::kYoutubeKey, 1);
    startOnline();
    EXPECT_FALSE(badgeShown());
    EXPECT_TRUE(ticked("Canvas/Panels/Gifts/Youtube"));
    EXPECT_FALSE(captionShown("Canvas/Panels/Gifts/Youtube"));
    for (const char* other : {"Canvas/Panels/Gifts/Facebook", "Canvas/Panels/Gifts/Instagram"}) {
        EXPECT_FALSE(ticked(other)) << other;
        EXPECT_TRUE(captionShown(other)) << other;
    }
    EXPECT_FALSE(Gift::isFirstStart);
}

TEST_F(GiftTest, NothingRewardedLeavesTheBadge) {
    startOnline();
    EXPECT_TRUE(badgeShown());
    // Opening the panel takes it away, as the menu does.
    openGifts();
    EXPECT_FALSE(badgeShown());
}

// With no network the buttons do nothing at all, also once a reward was paid.
TEST_F(GiftTest, WithoutANetworkTheButtonsDoNothing) {
    store->setInt(Gift::kInstagramKey, 1);
    startOnline(/*network=*/false);
    openGifts();
    for (const SocialButton& b : kButtons) click(b.path);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Garage::instance->playerCoin, 0);
    EXPECT_FALSE(store->has(Gift::kFacebookKey));
    EXPECT_FALSE(store->has(Gift::kYoutubeKey));
    EXPECT_FALSE(saved->hasGameData());
}

// The balance never wraps: a full purse stays full.
TEST_F(GiftTest, ARewardOnAFullBalanceStopsAtTheLargest) {
    storeProgress(1, 1, 2147483000);
    startOnline();
    openGifts();
    click("Canvas/Panels/Gifts/Facebook");
    EXPECT_EQ(Garage::instance->playerCoin, 2147483647);
}

// Every creation draws 0 to 3; a 2 (and only a 2) asks for adverts instead of the promotion.
TEST_F(GiftTest, EachCreationDrawsZeroToThreeAndTwoShowsAdverts) {
    makeRuntime();
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        Gift& gift = runtime->createObject("Gift").addComponent<Gift>();
        ASSERT_GE(gift.randomInt, 0);
        ASSERT_LE(gift.randomInt, 3);
        EXPECT_EQ(Gift::isShowingAds, gift.randomInt == 2);
        seen.insert(gift.randomInt);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

// The earned-coin label: the amount with its thousands grouped, for 2 s of game time.
TEST_F(GiftTest, TheEarnedCoinLabelShowsTheAmountForTwoSeconds) {
    startOnline();
    engine::Object& label = object("Canvas/EarnedCoin");
    ASSERT_FALSE(label.activeSelf());
    Gift& gift = *runtime->findComponent<Gift>();
    gift.startRoutine(gift.ShowEarnedCoin(1234567));
    EXPECT_TRUE(label.activeSelf());
    EXPECT_EQ(label.getComponent<engine::Text>()->text, "+1,234,567");
    seconds(1.9f);
    EXPECT_TRUE(label.activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(label.activeSelf());
}

}  // namespace
}  // namespace game::testing
