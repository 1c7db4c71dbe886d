/*
 * Plays the garage's purchases through the menu as a player makes them, from picking an item to
 * the saved record. Pressing a buy button opens a question that names the price. Yes then either
 * pays, marks the item owned and writes the car and player records, or, when coins are short,
 * leaves everything unpaid and offers the store. The starter pack and the all-cars grant skip the
 * question and are called on the garage directly. Stored cars and coins must be given before
 * startMenu, and the garage panel opened before its buttons are clicked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/menu/MainMenu.h"
#include "tests/game/garage/GarageFixture.h"

namespace game::testing {
namespace {

// The inherited helpers need to stay public: the purchase table's lambdas call them through a
// PurchaseTest reference, which protected access would not allow from the class TEST_F derives.
class PurchaseTest : public GarageFixture {
public:
    void confirm() { click("Canvas/BuyPopUp/Box/Yes"); }
    bool asking() { return shown(ui().buyPopUpObject); }
    bool offeringStore() { return shown(ui().goToStorePopUp); }
    std::string question() { return text("Canvas/BuyPopUp/Box/Message"); }
};

// Every kind of purchase at the price exactly, and one coin short: bought with nothing left,
// or refused with the store offered and nothing paid.
TEST_F(PurchaseTest, EachKindIsBoughtForItsPriceExactlyAndRefusedOneCoinShort) {
    // ask goes as far as opening the question and leaves the answer to the loop. owned looks for
    // the item and, for rims, colours and cars, also checks that it became the selected one.
    struct Kind {
        const char* name;
        int price;
        std::function<void(PurchaseTest&)> ask;
        std::function<bool(PurchaseTest&)> owned;
    };
    const Kind kinds[] = {
        {"rim 3", 1000,
         [](PurchaseTest& t) {
             // Opening the tab waits for its row to slide in. Rim3 only selects the rim; BuyRim is
             // what asks the question.
             t.tab("RimsTab");
             t.garageButton("Rims/Rim3");
             t.garageButton("Rims/BuyRim");
         },
         [](PurchaseTest& t) { return t.garage().CheckIfOwnedRim(0, 3) && t.record(0).rimIndex == 3; }},
        {"colour 4", 500,
         [](PurchaseTest& t) {
             t.tab("ColorsTab");
             t.garageButton("Colors/Color4");
             t.garageButton("Colors/BuyColor");
         },
         [](PurchaseTest& t) { return t.garage().CheckIfOwnedColor(0, 4) && t.record(0).colorIndex == 4; }},
        {"brake upgrade", 5000,
         [](PurchaseTest& t) {
             // Upgrades have no selecting step, so the upgrade button itself opens the question.
             t.tab("UpgradesTab");
             t.garageButton("Upgrades/UpgradeBrake");
         },
         [](PurchaseTest& t) { return t.record(0).isBrakeUpgraded; }},
        {"car 1", 2500,
         [](PurchaseTest& t) {
             t.garageButton("NextCar");
             t.garageButton("BuyCar/Button");
         },
         [](PurchaseTest& t) { return t.garage().CheckIfOwnedCar(1) && t.garage().ownedCarIndex == 1; }},
    };
    for (const Kind& kind : kinds) {
        for (int coins : {kind.price, kind.price - 1}) {
            SCOPED_TRACE(std::string(kind.name) + " with " + std::to_string(coins));
            // Rebuilds the fixture by hand so that each case starts with an empty store; otherwise
            // the coins and items of the case before would carry over. Tearing down first keeps
            // the calls paired with the ones the test framework makes around the whole test.
            TearDown();
            SetUp();
            storeCar(0, ownedCar());
            storePlayer(coins);
            startMenu();
            openGarage();
            kind.ask(*this);
            ASSERT_TRUE(asking());
            EXPECT_EQ(question(), "Do you want to buy this for " + std::to_string(kind.price) + " coins?");
            confirm();
            EXPECT_FALSE(asking());
            // For rim 3, 1000 coins buy it and leave 0, while 999 are refused and stay 999.
            const bool affordable = coins == kind.price;
            EXPECT_EQ(kind.owned(*this), affordable);
            EXPECT_EQ(offeringStore(), !affordable);
            EXPECT_EQ(garage().playerCoin, affordable ? 0 : coins);
            EXPECT_EQ(text("Canvas/CoinBar/CoinText"), Garage::FormatCoins(garage().playerCoin));
            // A completed purchase is written at once, car record and player record.
            EXPECT_EQ(saved->readGameData().playerCoin, affordable ? 0 : coins);
            // The shown car is the one written: car 1 in the car case, car 0 in the others.
            if (affordable) EXPECT_EQ(saved->readCarData(garage().carIndex, {}), record(garage().carIndex));
        }
    }
}

TEST_F(PurchaseTest, BuyingARimOwnsItForThatCarOnlyAndUnlocksItsIcon) {
    storeCar(0, ownedCar());
    storeCar(1, ownedCar());
    storePlayer(10000);
    startMenu();
    openGarage();
    tab("RimsTab");
    garageButton("Rims/Rim3");
    // Lock indices run one behind rim indices, so rim 3 is covered by rimLocks[2].
    EXPECT_TRUE(locked(ui().rimLocks[2]));
    garageButton("Rims/BuyRim");
    confirm();
    EXPECT_FALSE(locked(ui().rimLocks[2])) << "the third lock covers rim 3";
    EXPECT_FALSE(shown(ui().buyRimObject));
    EXPECT_EQ(garage().playerCoin, 9000);
    // The same lock objects serve every car and are set again on each step, so a rim bought for
    // car 0 must show as locked once car 1 is on display.
    garageButton("NextCar");
    EXPECT_TRUE(locked(ui().rimLocks[2])) << "car 1 still lacks rim 3";
    EXPECT_FALSE(garage().CheckIfOwnedRim(1, 3));
}

TEST_F(PurchaseTest, AnUpgradeRaisesItsBarGreysItsIconAndCannotBeBoughtTwice) {
    storeCar(0, ownedCar());
    storePlayer(20000);
    startMenu();
    openGarage();
    tab("UpgradesTab");
    garageButton("Upgrades/UpgradeEngine");
    EXPECT_EQ(garage().upgradeTypeIndex, 0);
    EXPECT_EQ(question(), "Do you want to buy this for 6000 coins?");
    confirm();
    EXPECT_TRUE(record(0).isEngineUpgraded);
    // The text beside the bar gives the same value as a whole percentage: 0.33 reads as 33.
    EXPECT_FLOAT_EQ(ui().carValues[0]->value, 0.33f);
    EXPECT_EQ(text("Canvas/Panels/Garage/Stats/Engine/Value"), "33");
    EXPECT_EQ(ui().upgradeIconImgs[0]->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(garage().playerCoin, 14000);
    garageButton("Upgrades/UpgradeEngine");
    EXPECT_FALSE(asking()) << "an upgrade bought is not offered again";
    EXPECT_EQ(garage().playerCoin, 14000);
    // Handling is upgrade type 2 and costs 4000, which takes the balance from 14000 to 10000.
    garageButton("Upgrades/UpgradeHandling");
    EXPECT_EQ(garage().upgradeTypeIndex, 2);
    confirm();
    EXPECT_TRUE(record(0).isHandlingUpgraded);
    EXPECT_EQ(garage().playerCoin, 10000);
}

TEST_F(PurchaseTest, ABoughtCarIsDrivenAtOnceWithItsTabsInPlaceOfTheBuyButton) {
    storePlayer(100000);
    startMenu();
    openGarage();
    // NextCar follows the showroom's own order, which is not the order of car indices.
    for (int i = 0; i < 5; ++i) garageButton("NextCar");  // position 5: car 11
    ASSERT_EQ(garage().carIndex, 11);
    EXPECT_TRUE(shown(ui().buyCarObject));
    garageButton("BuyCar/Button");
    EXPECT_EQ(question(), "Do you want to buy this for 60000 coins?");
    confirm();
    EXPECT_EQ(garage().ownedCarIndex, 11);
    EXPECT_FALSE(shown(ui().buyCarObject));
    EXPECT_TRUE(shown(ui().topButtonsObject));
    EXPECT_EQ(saved->readGameData().ownedCarIndex, 11);
    EXPECT_TRUE(saved->readCarData(11, {}).isCarUnlocked);
    EXPECT_EQ(garage().playerCoin, 40000);
}

// Each opening of the question binds both answers afresh: an earlier question can no longer
// be confirmed, and one answer never runs twice.
TEST_F(PurchaseTest, TheQuestionRebindsItsAnswersEachTimeItOpens) {
    storeCar(0, ownedCar());
    storePlayer(5000);
    startMenu();
    openGarage();
    tab("ColorsTab");
    garageButton("Colors/Color5");
    garageButton("Colors/BuyColor");
    // Declining closes the pop-up with the ordinary click sound and leaves the colour unowned.
    click("Canvas/BuyPopUp/Box/No");
    EXPECT_FALSE(asking());
    EXPECT_EQ(lastClip(), "button_click");
    EXPECT_FALSE(garage().CheckIfOwnedColor(0, 5));

    tab("RimsTab");
    garageButton("Rims/Rim3");
    garageButton("Rims/BuyRim");
    // Asked again before the first question is answered: only the second one stands.
    garage().currentColorIndex = 6;
    // Called directly because the rim question is still open over the garage. It uses
    // currentColorIndex, set above in place of a click on a colour.
    garage().BuyColor();
    auto* yes = object("Canvas/BuyPopUp/Box/Yes").getComponent<engine::Button>();
    auto* no = object("Canvas/BuyPopUp/Box/No").getComponent<engine::Button>();
    // Exactly one listener on each button shows that the rim's answer is gone. Had it stayed, Yes
    // would have paid 1000 as well as 500 and left 3500 in place of 4500.
    EXPECT_EQ(yes->listenerCount(), 1u);
    EXPECT_EQ(no->listenerCount(), 1u);
    EXPECT_EQ(question(), "Do you want to buy this for 500 coins?");
    confirm();
    EXPECT_EQ(garage().playerCoin, 4500);
    EXPECT_TRUE(garage().CheckIfOwnedColor(0, 6));
    EXPECT_FALSE(garage().CheckIfOwnedRim(0, 3));
}

// The question completes on what it was asked about, even when the showroom has moved on by
// the time it is answered (another car stepped to, another rim looked at).
TEST_F(PurchaseTest, AConfirmationCompletesOnTheItemShownWhenItWasAsked) {
    storeCar(0, ownedCar());
    storeCar(1, ownedCar());
    storePlayer(5000);
    startMenu();
    openGarage();
    tab("RimsTab");
    garageButton("Rims/Rim3");
    garageButton("Rims/BuyRim");
    // Moves the showroom to car 1 and rim 6 behind the open question. A confirmation that read the
    // current selection would now buy the wrong rim for the wrong car.
    garage().NextCar();
    garage().SelectRim(6);
    confirm();
    EXPECT_EQ(garage().playerCoin, 4000) << "rim 3's price";
    EXPECT_TRUE(garage().CheckIfOwnedRim(0, 3));
    EXPECT_EQ(record(0).rimIndex, 3);
    EXPECT_FALSE(garage().CheckIfOwnedRim(1, 3));
    EXPECT_FALSE(garage().CheckIfOwnedRim(1, 6));
    EXPECT_TRUE(saved->readCarData(0, {}).rims[3]) << "car 0's record is the one written";
    EXPECT_FALSE(saved->readCarData(1, {}).rims[3]);
    // Car 1 is on display when the purchase completes, so unlocking the icon for car 0's new rim
    // would be wrong here.
    EXPECT_TRUE(locked(ui().rimLocks[2])) << "car 1's locks stay as they are";
}

TEST_F(PurchaseTest, TheStoreOfferLeadsIntoTheStoreOrCloses) {
    storePlayer(0);
    startMenu();
    openGarage();
    garageButton("NextCar");
    garageButton("BuyCar/Button");
    confirm();
    ASSERT_TRUE(offeringStore());
    click("Canvas/GoToStorePopUp/Box/Close");
    EXPECT_FALSE(offeringStore());
    EXPECT_FALSE(MainMenu::instance->isInStore);

    // Closing the offer changed nothing, so the same purchase can be tried again and leads to the
    // same offer.
    garageButton("BuyCar/Button");
    confirm();
    click("Canvas/GoToStorePopUp/Box/Store");
    EXPECT_FALSE(offeringStore());
    EXPECT_TRUE(MainMenu::instance->isInStore);
    // The store flag is set at once, but the panels take time to change places, so they are
    // checked only after the wait.
    seconds(0.6f);
    EXPECT_TRUE(shown("Canvas/Panels/Store"));
    EXPECT_FALSE(shown("Canvas/Panels/Garage"));
    EXPECT_EQ(garage().playerCoin, 0);
    EXPECT_FALSE(garage().CheckIfOwnedCar(1));
}

TEST_F(PurchaseTest, TheStarterPackShowsOwnsAndSelectsCarElevenAndAddsItsCoins) {
    storePlayer(500);
    startMenu();
    openGarage();
    for (int i = 0; i < 3; ++i) garageButton("NextCar");
    // The pack moves the showroom from the third position to car 11 at position 5, and the car
    // shown before must be hidden. Its 100000 coins are added to the 500 already there.
    garage().PurchaseStarter();
    EXPECT_EQ(garage().carIndex, 11);
    EXPECT_EQ(garage().carOrderIndex, 5);
    EXPECT_TRUE(garage().cars[11]->activeSelf());
    EXPECT_FALSE(garage().cars[3]->activeSelf());
    EXPECT_TRUE(garage().CheckIfOwnedCar(11));
    EXPECT_EQ(garage().ownedCarIndex, 11);
    EXPECT_EQ(garage().playerCoin, 100500);
    EXPECT_TRUE(shown(ui().topButtonsObject));
    EXPECT_EQ(saved->readGameData().ownedCarIndex, 11);
    EXPECT_EQ(saved->readGameData().playerCoin, 100500);
    EXPECT_TRUE(saved->readCarData(11, {}).isCarUnlocked);
    // Already owning the car does not stop a second grant: the coins are added again.
    garage().PurchaseStarter();
    EXPECT_EQ(garage().playerCoin, 200500);
}

TEST_F(PurchaseTest, AfterTheAllCarsGrantNoCarIsOfferedForSale) {
    startMenu();
    openGarage();
    garage().PurchaseAllCars();
    // The grant unlocks and stores every car but leaves the driven one alone. Showing an owned car
    // is what selects it, so in the loop below ownedCarIndex follows carIndex at each step.
    EXPECT_EQ(garage().ownedCarIndex, 0) << "the selection waits for the showroom";
    for (int car = 0; car < 17; ++car) EXPECT_TRUE(saved->readCarData(car, {}).isCarUnlocked) << car;
    for (int i = 0; i < 17; ++i) {
        garageButton("NextCar");
        EXPECT_FALSE(shown(ui().buyCarObject)) << garage().carIndex;
        EXPECT_EQ(garage().ownedCarIndex, garage().carIndex);
    }
}

// The balance never wraps round: grants stop at the largest 32-bit value, nothing takes it
// below 0, and a damaged (negative) price cannot push it past the top.
TEST_F(PurchaseTest, TheBalanceStaysWithinZeroAndTheLargest32BitValue) {
    startMenu();
    // Ten below the top, so adding 100000 would overflow an int if the sum were not held at the
    // limit.
    garage().PlayerCoin(INT_MAX - 10);
    garage().AddCoins(100000);
    EXPECT_EQ(garage().playerCoin, INT_MAX);
    EXPECT_EQ(saved->readGameData().playerCoin, INT_MAX);
    EXPECT_EQ(text("Canvas/CoinBar/CoinText"), "2,147,483,647");
    garage().PlayerCoin(-5);
    EXPECT_EQ(garage().playerCoin, 0);
    garage().AddCoins(-100);
    EXPECT_EQ(garage().playerCoin, 0);

    garage().PlayerCoin(INT_MAX);
    // Paying a price of -10 would add 10 to a balance already at INT_MAX, so the purchase has to
    // be held at the limit as well.
    catalogue().rimPrices[3] = -10;
    openGarage();
    tab("RimsTab");
    garageButton("Rims/Rim3");
    garageButton("Rims/BuyRim");
    confirm();
    EXPECT_EQ(garage().playerCoin, INT_MAX);
}

TEST_F(PurchaseTest, EnterAnswersTheQuestionYesFromItsFocus) {
    storeCar(0, ownedCar());
    storePlayer(600);
    startMenu();
    openGarage();
    tab("ColorsTab");
    garageButton("Colors/Color1");
    garageButton("Colors/BuyColor");
    // Gives the pop-up time to take the focus before the key arrives. Nothing clicks Yes here, so
    // only the focus can lead Return to it.
    frame(2);
    auto* input = runtime->service<engine::Input>();
    input->pressKey("Return");
    frame();
    // Press and release fall in separate frames, so the key is seen down and then up. The 500 coin
    // colour leaves 100 of the 600.
    input->releaseKey("Return");
    frame();
    EXPECT_FALSE(asking());
    EXPECT_TRUE(garage().CheckIfOwnedColor(0, 1));
    EXPECT_EQ(garage().playerCoin, 100);
}

}  // namespace
}  // namespace game::testing
