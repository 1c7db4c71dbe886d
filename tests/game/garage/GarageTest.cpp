/*
 * Runs the garage inside the real menu scene and checks how stored records become live values, how
 * live values are saved, and what is handed to PersistentData for the drive. The garage reads its
 * records when the scene loads, so a test that needs stored data writes it before startMenu. After
 * that, tests change the garage's fields or catalogue slots directly and read the result back
 * through the saved records. The player record and the car records are separate, and several tests
 * check that writing one leaves the other alone.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Object.h"
#include "game/shared/Constants.h"
#include "game/shared/PersistentData.h"
#include "game/garage/Garage.h"
#include "game/shared/UIManager.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

// Both helpers look up Garage::instance on every call, so they follow whichever garage is current
// after a scene reload. They dereference without a check, so a menu scene must be loaded first.
class GarageTest : public GameTest {
protected:
    Garage& garage() { return *Garage::instance; }
    CarData& catalogue() { return *garage().carData; }
};

TEST_F(GarageTest, TheCatalogueHoldsSeventeenCarsWithPricesAndFeatures) {
    startMenu();
    ASSERT_TRUE(garage().carData);
    EXPECT_EQ(catalogue().path, "assets/CarData.json");
    // The sizes are asserted, not just expected, because the loop below indexes the features up to
    // 16.
    ASSERT_EQ(catalogue().carDataSlots.size(), 17u);
    ASSERT_EQ(catalogue().carFeatures.size(), 17u);
    EXPECT_EQ(catalogue().rimPrices.size(), 8u);
    EXPECT_GT(catalogue().colorPrice, 0);
    EXPECT_EQ(catalogue().carFeatures[0].carPrice, 0);
    // Starts at 1 because car 0 is free and each price is compared with the one before it. Prices
    // must rise strictly from car to car, so two equal prices fail too.
    for (std::size_t i = 1; i < 17; ++i) {
        const CarFeature& car = catalogue().carFeatures[i];
        SCOPED_TRACE(car.name);
        EXPECT_FALSE(car.name.empty());
        EXPECT_GT(car.carPrice, catalogue().carFeatures[i - 1].carPrice);
        for (float value : {car.engine, car.brake, car.handling}) {
            EXPECT_GT(value, 0.0f);
            EXPECT_LE(value, 1.0f);
        }
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(GarageTest, AFirstStartOwnsCarZeroAtLevelOneAndWritesNothing) {
    startMenu();
    EXPECT_EQ(garage().playerCoin, 0);
    EXPECT_EQ(garage().ownedCarIndex, 0);
    EXPECT_EQ(garage().unlockedCareerLevel, 1);
    EXPECT_EQ(garage().unlockedCheckpointLevel, 1);
    EXPECT_FALSE(garage().removedAds);
    EXPECT_FALSE(garage().is3x);
    EXPECT_TRUE(catalogue().carDataSlots[0].isCarUnlocked);
    for (std::size_t i = 1; i < 17; ++i) EXPECT_FALSE(catalogue().carDataSlots[i].isCarUnlocked) << i;
    // Car 0 is unlocked in memory only; the store holds no record after the start.
    EXPECT_TRUE(library->identifiers().empty());
    EXPECT_EQ(object("Canvas/CoinBar/CoinText").getComponent<engine::Text>()->text, "0");
}

TEST_F(GarageTest, AStoredPlayerRecordGivesTheLiveValuesWithLevelsOfZeroRaisedToOne) {
    GameData data;
    data.ownedCarIndex = 6;
    data.playerCoin = 1'500'000;
    data.unlockedCareer = 0;
    data.unlockedCheckpoint = 0;
    data.isRemovedAds = true;
    data.is3x = true;
    saved->writeGameData(data);
    startMenu();
    EXPECT_EQ(garage().ownedCarIndex, 6);
    EXPECT_EQ(garage().playerCoin, 1'500'000);
    EXPECT_EQ(garage().unlockedCareerLevel, 1);
    EXPECT_EQ(garage().unlockedCheckpointLevel, 1);
    EXPECT_TRUE(garage().removedAds);
    EXPECT_TRUE(garage().is3x);
    // Only the live counters are raised to 1. gameData still equals the stored record, with both
    // levels at 0.
    EXPECT_EQ(garage().gameData, data);
    // A returning player's first car is whatever the records say, not forced to owned.
    EXPECT_FALSE(catalogue().carDataSlots[0].isCarUnlocked);
    EXPECT_EQ(object("Canvas/CoinBar/CoinText").getComponent<engine::Text>()->text, "1,500,000");
}

TEST_F(GarageTest, StoredCarRecordsReplaceTheirSlotsAndMissingOrDamagedOnesKeepTheCatalogues) {
    CarDataSlots owned;
    owned.isCarUnlocked = true;
    owned.rimIndex = 3;
    owned.rims = {true, false, false, true};
    saved->writeCarData(5, owned);
    // Damaged text under car 7's key: read as absent, with a warning.
    store->setString(library->keyOf(Constants::carDataFileOf(7)), "not a record");
    storeProgress(4);
    startMenu();
    // Three outcomes side by side: car 5 has a good record and takes it whole, car 7 has
    // unreadable text, and car 6 has no record. The last two both end with a default slot.
    EXPECT_EQ(catalogue().carDataSlots[5], owned);
    EXPECT_EQ(catalogue().carDataSlots[7], CarDataSlots{});
    EXPECT_EQ(catalogue().carDataSlots[6], CarDataSlots{});
    // The single warning belongs to car 7's damaged text; a record that is simply absent, as for
    // car 6, is silent.
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(GarageTest, SaveWritesEveryCarAndSaveGameDataKeepsTheLowEightBitsOfTheCounters) {
    startMenu();
    catalogue().carDataSlots[16].colorIndex = 4;
    garage().Save();
    for (int car = 0; car < 17; ++car) EXPECT_TRUE(saved->hasCarData(car)) << car;
    // Save covers the car records only, so the player record does not exist until SaveGameData
    // runs.
    EXPECT_FALSE(saved->hasGameData());
    EXPECT_EQ(saved->readCarData(16, {}).colorIndex, 4);

    // The stored level counters are eight bits wide: 300 becomes 300 - 256 = 44, and 256 becomes
    // 0. A stored 0 is raised to 1 at the next load, so a wrapped counter comes back as level 1.
    garage().unlockedCareerLevel = 300;
    garage().unlockedCheckpointLevel = 256;
    garage().ownedCarIndex = 2;
    // Set on the field itself, since the PlayerCoin setter would raise a negative balance to 0.
    // SaveGameData stores the field as it stands.
    garage().playerCoin = -5;
    garage().SaveGameData();
    GameData stored = saved->readGameData();
    EXPECT_EQ(stored.unlockedCareer, 44);
    EXPECT_EQ(stored.unlockedCheckpoint, 0);
    EXPECT_EQ(stored.ownedCarIndex, 2);
    EXPECT_EQ(stored.playerCoin, -5);
    EXPECT_EQ(garage().gameData, stored);
}

TEST_F(GarageTest, SaveCarDataWritesOnlyTheShownCar) {
    startMenu();
    garage().carIndex = 10;
    garage().SaveCarData();
    // A single identifier shows that neither another car's record nor the player record was
    // written.
    EXPECT_EQ(library->identifiers(), std::vector<std::string>{"Y2Fy10"});
    garage().carIndex = 17;  // past the catalogue: nothing to write
    garage().SaveCarData();
    EXPECT_EQ(library->identifiers().size(), 1u);
}

// The same name reads the balance without an argument and sets it with one. Setting also refreshes
// the coin text and writes the player record, but no car record.
TEST_F(GarageTest, PlayerCoinShowsTheBalanceAndWritesThePlayerRecord) {
    startMenu();
    garage().PlayerCoin(garage().PlayerCoin() + 1'500'000);
    EXPECT_EQ(object("Canvas/CoinBar/CoinText").getComponent<engine::Text>()->text, "1,500,000");
    EXPECT_EQ(saved->readGameData().playerCoin, 1'500'000);
    EXPECT_FALSE(saved->hasCarData(0));
}

// INT_MIN is the hard case: its magnitude is one more than INT_MAX, so the sign cannot be removed
// by negating it as an int.
TEST_F(GarageTest, CoinsAreGroupedInThousands) {
    const std::pair<int, const char*> cases[] = {{0, "0"},           {999, "999"},
                                                 {1000, "1,000"},    {123456, "123,456"},
                                                 {1500000, "1,500,000"}, {-1234, "-1,234"},
                                                 {INT_MAX, "2,147,483,647"}, {INT_MIN, "-2,147,483,648"}};
    for (auto [coins, text] : cases) EXPECT_EQ(Garage::FormatCoins(coins), text) << coins;
}

// The numbers all differ, and the brake flag stays false between two true ones, so two values
// handed over in the wrong order would show.
TEST_F(GarageTest, SetPersistentDataHandsOverTheOwnedCarsSlotInOrder) {
    startMenu();
    CarDataSlots& slot = catalogue().carDataSlots[3];
    slot.rimIndex = 6;
    slot.colorIndex = 2;
    slot.isEngineUpgraded = true;
    slot.isHandlingUpgraded = true;
    garage().ownedCarIndex = 3;
    garage().playerCoin = 900;
    garage().unlockedCareerLevel = 12;
    garage().unlockedCheckpointLevel = 5;
    garage().removedAds = true;
    garage().SetPersistentData();
    const PersistentData& d = *PersistentData::instance;
    EXPECT_EQ(d.playerCoin, 900);
    EXPECT_EQ(d.ownedCarIndex, 3);
    EXPECT_EQ(d.currentCarWheelIndex, 6);
    EXPECT_EQ(d.currentCarColorIndex, 2);
    EXPECT_EQ(d.unlockedCareer, 12);
    EXPECT_EQ(d.unlockedCheckpoint, 5);
    EXPECT_TRUE(d.isEngineUpgraded);
    EXPECT_FALSE(d.isBrakeUpgraded);
    EXPECT_TRUE(d.isHandlingUpgraded);
    EXPECT_TRUE(d.isRemovedAds);
    EXPECT_FALSE(d.is3x);
    // Set in the scene, untouched by the garage.
    EXPECT_EQ(d.careerLevelCount, 55);
}

// A damaged index must not send the player into a drive with no car at all.
TEST_F(GarageTest, AnOwnedCarPastTheCatalogueHandsOverCarZeroWithDefaultSlotValues) {
    startMenu();
    garage().ownedCarIndex = 40;
    garage().SetPersistentData();
    EXPECT_EQ(PersistentData::instance->ownedCarIndex, 0);
    EXPECT_EQ(PersistentData::instance->currentCarWheelIndex, 0);
}

// Earned coins come back to the menu through the player record, written by the driving scene.
TEST_F(GarageTest, ReturningToTheMenuReloadsThePlayerRecord) {
    // The record is written while the garage is running, which leaves its live balance alone until
    // the scene loads again. The two frames give the requested load time to take place.
    startMenu();
    GameData earned;
    earned.playerCoin = 250;
    earned.unlockedCareer = 2;
    saved->writeGameData(earned);
    runtime->loadScene(0);
    frame(2);
    EXPECT_EQ(garage().playerCoin, 250);
    EXPECT_EQ(garage().unlockedCareerLevel, 2);
}

// The load, the coin change and Save all run without a store, yet only one warning may appear in
// total.
TEST_F(GarageTest, WithoutASettingsStoreTheGarageWarnsOnceAndKeepsItsValues) {
    makeRuntime({1920.0f, 1080.0f}, false);
    ASSERT_TRUE(runtime->loadSceneNow(0));
    garage().PlayerCoin(10);
    garage().Save();
    EXPECT_EQ(garage().playerCoin, 10);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace game::testing
