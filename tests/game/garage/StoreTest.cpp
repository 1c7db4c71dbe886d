/*
 * Opens the store panel and takes its offers, checking each time the garage's state in memory, the
 * saved record and the pop-up's message. Coin offers and packs take effect on the click, while the
 * video offer pays only when the advert bridge delivers a callback. A scripted host stands in for
 * the platform's adverts and lists the calls it receives. openStore has to run first in each test,
 * since it builds the runtime and sets the host and bridge that the tests use.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Object.h"
#include "engine/host/AdvertBridge.h"
#include "engine/host/ScriptedAdvertHost.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/ADManager.h"
#include "game/garage/Garage.h"
#include "game/garage/IAP.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

// The store opened from the main panel, in English, with a scripted advert host whose consent
// question has been answered.
class StoreTest : public GameTest {
protected:
    // Neither pointer owns its object: the runtime owns the bridge and the bridge owns the host.
    // They are set in openStore and are valid only while that runtime lives.
    engine::ScriptedAdvertHost* host = nullptr;
    engine::AdvertBridge* bridge = nullptr;

    void TearDown() override {
        GameTest::TearDown();
        // ADManager is used through static calls, so its state would outlast the fixture. Starting
        // a new run here keeps one test's adverts and removals from reaching the next.
        ADManager::BeginRun();
    }
    void openStore(int coins = 0) {
        ADManager::BeginRun();
        // Language and progress are stored before the runtime is made and the scene loaded, so
        // that the menu starts with them.
        store->setInt("language", 0);
        storeProgress(1, 1, coins);
        makeRuntime();
        auto scripted = std::make_unique<engine::ScriptedAdvertHost>();
        // Taken before the move on the next line, which leaves the unique_ptr empty.
        host = scripted.get();
        bridge = &runtime->addSystem(std::make_unique<engine::AdvertBridge>(std::move(scripted)));
        runtime->provide(bridge);
        ASSERT_TRUE(runtime->loadSceneNow(0));
        frame();
        // The consent dialog is answered before the menu is used. The answer reaches the host as
        // its first call, which a later test counts.
        click("ConsentDialog/Box/Yes");
        click("Canvas/Panels/Main/Store");
        seconds(0.6f);
    }
    Garage& garage() { return *Garage::instance; }
    IAP& iap() { return *object("Canvas/Panels/Store").getComponent<IAP>(); }
    bool popUpShown() { return object("Canvas/PurchasedPopUp").activeInHierarchy(); }
    std::string popUpText() { return object("Canvas/PurchasedPopUp/Box/Message").getComponent<engine::Text>()->text; }
    std::string coinLabel() { return object("Canvas/CoinBar/CoinText").getComponent<engine::Text>()->text; }
    void closePopUp() { click("Canvas/PurchasedPopUp/Box/Ok"); }
    // Reads the store anew on each call, so comparing it with garage() shows that a change was
    // saved and not just made in memory.
    GameData stored() { return saved->readGameData(); }
};

// The small offer is taken twice to show that it can be repeated. The balance starts at 7 and ends
// at 850007.
TEST_F(StoreTest, EachCoinOfferAddsItsAmountSavesItAndSaysSo) {
    openStore(7);
    const struct {
        const char* button;
        int amount;
        const char* text;
    } cases[] = {
        {"LowCoin", 50000, "50000 coins have been added to your balance!"},
        {"LowCoin", 50000, "50000 coins have been added to your balance!"},
        {"HighCoin", 250000, "250000 coins have been added to your balance!"},
        {"VeryHighCoin", 500000, "500000 coins have been added to your balance!"},
    };
    int balance = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        click(std::string("Canvas/Panels/Store/CoinsPage/") + c.button);
        balance += c.amount;
        EXPECT_EQ(garage().playerCoin, balance);
        EXPECT_EQ(stored().playerCoin, balance);
        EXPECT_EQ(coinLabel(), Garage::FormatCoins(balance));
        EXPECT_TRUE(popUpShown());
        EXPECT_EQ(popUpText(), c.text);
        closePopUp();
        EXPECT_FALSE(popUpShown());
    }
    EXPECT_TRUE(host->calls().size() == 1u) << "no advert for a grant: only the consent went out";
}

// The purse has room for 10 more coins and the offer adds 500000. The sum has to be limited before
// it is formed in 32 bits, because signed overflow is undefined in C++.
TEST_F(StoreTest, AGrantToAFullPurseStopsAtTheLargest32BitValue) {
    openStore(INT_MAX - 10);
    click("Canvas/Panels/Store/CoinsPage/VeryHighCoin");
    EXPECT_EQ(garage().playerCoin, INT_MAX);
    EXPECT_EQ(stored().playerCoin, INT_MAX);
    EXPECT_EQ(coinLabel(), "2,147,483,647");
}

TEST_F(StoreTest, TheVideoOfferPaysOnlyOnceTheVideoHasBeenWatchedAndOnlyOnce) {
    openStore(100);
    click("Canvas/Panels/Store/CoinsPage/MidCoin");
    // The click only asks the host for the video: the balance is still 100 and no message is
    // shown.
    EXPECT_EQ(host->calls().back(), "GetCoinsVideo()");
    EXPECT_EQ(garage().playerCoin, 100);
    EXPECT_FALSE(popUpShown());
    bridge->deliver(*runtime, {"ADManager", "Video_CallBack", ""});
    EXPECT_EQ(garage().playerCoin, 100100);
    EXPECT_EQ(stored().playerCoin, 100100);
    EXPECT_TRUE(popUpShown());
    EXPECT_EQ(popUpText(), "100000 coins have been added to your balance!");
    // The first callback used up the request, so a repeated one finds nothing to pay and the
    // balance stays at 100100.
    bridge->deliver(*runtime, {"ADManager", "Video_CallBack", ""});
    EXPECT_EQ(garage().playerCoin, 100100);
}

TEST_F(StoreTest, TheTripleAndNoAdvertPacksSetTheirFlagsAndSaveThem) {
    openStore();
    click("Canvas/Panels/Store/Pages/PacksButton");
    seconds(0.6f);
    // Taking the pack again leaves the flag set and shows the same message. It does not act as a
    // switch.
    for (int press = 0; press < 2; ++press) {
        click("Canvas/Panels/Store/PacksPage/ThreexPack");
        EXPECT_TRUE(garage().is3x);
        EXPECT_TRUE(stored().is3x);
        EXPECT_EQ(popUpText(), "Triple rewards unlocked: every level now pays three times the coins!");
        closePopUp();
    }
    EXPECT_FALSE(stored().isRemovedAds);
    click("Canvas/Panels/Store/PacksPage/RemoveAds");
    EXPECT_TRUE(garage().removedAds);
    EXPECT_TRUE(stored().isRemovedAds);
    EXPECT_EQ(popUpText(), "Adverts removed. Thank you for your support!");
    EXPECT_EQ(garage().playerCoin, 0);
}

// Each purchase pays again, so 5 coins become 100005 and then 200005, while car 11 simply stays
// owned and selected.
TEST_F(StoreTest, TheStarterPackOwnsShowsAndSelectsCar11AndPaysEachTime) {
    openStore(5);
    click("Canvas/Panels/Store/Pages/PacksButton");
    seconds(0.6f);
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        click("Canvas/Panels/Store/PacksPage/StarterPack");
        EXPECT_EQ(popUpText(), "Starter pack unlocked: a new car and 100,000 coins!");
        closePopUp();
        EXPECT_EQ(garage().playerCoin, 5 + press * 100000);
        EXPECT_EQ(garage().ownedCarIndex, 11);
        EXPECT_EQ(garage().carIndex, 11);
        EXPECT_EQ(stored().ownedCarIndex, 11);
        EXPECT_TRUE(saved->readCarData(11, {}).isCarUnlocked);
    }
    // Taken with the garage hidden, the garage opens on it.
    click("Canvas/Panels/Store/Back");
    seconds(0.6f);
    click("Canvas/Panels/Main/Garage");
    seconds(1.0f);
    EXPECT_EQ(garage().carIndex, 11);
}

TEST_F(StoreTest, TheAllCarsPackOwnsEveryCarAndLeavesTheDrivenOneAlone) {
    openStore();
    click("Canvas/Panels/Store/Pages/PacksButton");
    seconds(0.6f);
    click("Canvas/Panels/Store/PacksPage/AllCars");
    EXPECT_EQ(popUpText(), "All cars are now yours!");
    // Reads with a locked default, so a car whose record was not written would fail.
    for (int car = 0; car < 17; ++car) EXPECT_TRUE(saved->readCarData(car, {}).isCarUnlocked) << car;
    EXPECT_EQ(garage().ownedCarIndex, 0);
    EXPECT_EQ(garage().playerCoin, 0);
}

TEST_F(StoreTest, RemovedAdvertsCountFromThePurchaseOnAndTheVideoStillShows) {
    openStore();
    // Shows that this placement does reach the host before the purchase. Without that, the silence
    // afterwards would prove nothing.
    ADManager::ShowAD(*runtime, ADName::ButtonOnClickAD);
    EXPECT_EQ(host->calls().back(), "ButtonOnClickAD()");
    iap().RemoveAds();
    // Counted after the purchase, so the comparison covers only the three placements that follow.
    const std::size_t before = host->calls().size();
    for (ADName placement : {ADName::AutoAD45, ADName::ButtonOnClickAD, ADName::GameCompleteAD})
        ADManager::ShowAD(*runtime, placement);
    EXPECT_EQ(host->calls().size(), before);
    iap().MidCoin();
    EXPECT_EQ(host->calls().back(), "GetCoinsVideo()");
}

TEST_F(StoreTest, ThePageButtonsSlideOnePageOutAndTheOtherIn) {
    openStore();
    engine::Object& coins = object("Canvas/Panels/Store/CoinsPage");
    engine::Object& packs = object("Canvas/Panels/Store/PacksPage");
    // A page is on show at x = 0. The coins page leaves to the negative side and the packs page to
    // the positive side, so they do not cross.
    auto x = [](engine::Object& page) { return page.getComponent<engine::RectTransform>()->anchoredPosition.x; };
    click("Canvas/Panels/Store/Pages/PacksButton");
    seconds(0.6f);
    // A page that has slid out is also switched off. The wait above lets the slide finish, since
    // both the flag and the exact position are checked.
    EXPECT_FALSE(coins.activeSelf());
    EXPECT_FLOAT_EQ(x(coins), -IAP::kPageAwayX);
    EXPECT_TRUE(packs.activeSelf());
    EXPECT_FLOAT_EQ(x(packs), 0.0f);
    click("Canvas/Panels/Store/Pages/CoinsButton");
    seconds(0.6f);
    EXPECT_TRUE(coins.activeSelf());
    EXPECT_FLOAT_EQ(x(coins), 0.0f);
    EXPECT_FALSE(packs.activeSelf());
    EXPECT_FLOAT_EQ(x(packs), IAP::kPageAwayX);
}

}  // namespace
}  // namespace game::testing
