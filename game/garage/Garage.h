#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/garage/CarData.h"
#include "game/garage/GameData.h"
#include "game/garage/SavedRecords.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ShowroomCamera;
class VehicleTyreData;

// The menu scene's garage. As the save front and owner of the live progress it loads every
// record when it is created, writes them back at the save points (through the game's
// SavedRecords) and hands the live values to PersistentData before the driving scene loads.
// As the showroom it shows one car at a time with its rim, paint, feature bars, upgrades and
// locks, and sells cars, rims, paints and upgrades through the purchase question.
//
// Stored indices are never trusted where they are used: a car, rim or colour index outside the
// catalogue shows as 0, and an owned-list shorter than the catalogue owns nothing past its end.
class Garage : public engine::Component {
public:
    static inline engine::Handle<Garage> instance;

    // The showroom's order: position -> catalogue index. Catalogue index 11 is at position 5.
    static constexpr std::array<int, 17> carOrder{0, 1, 2, 3, 4, 11, 16, 5, 6, 12, 15, 7, 8, 13, 9, 10, 14};
    // The starter pack's car and where it stands in the showroom.
    static constexpr int kStarterCar = 11;
    static constexpr int kStarterOrderIndex = 5;
    static constexpr std::int32_t kStarterCoins = 100000;
    // Upgrade prices by upgradeTypeIndex: engine, brake, handling. The same for every car.
    static constexpr std::array<std::int32_t, 3> kUpgradePrices{6000, 5000, 4000};
    enum PartType { kRim = 0, kColor = 1, kUpgrade = 2, kCar = 3 };

    // ---- progress (the records)
    std::shared_ptr<CarData> carData;
    int ownedCarIndex = 0;  // the car the player drives
    int playerCoin = 0;     // change it through PlayerCoin, which shows and saves it
    int unlockedCareerLevel = 1;
    int unlockedCheckpointLevel = 1;
    bool removedAds = false;
    bool is3x = false;
    GameData gameData;

    // ---- the showroom
    std::vector<engine::Handle<engine::Object>> cars;  // one model per catalogue index, hidden until shown
    engine::Handle<engine::Object> carContainer;       // the models' parent, which also holds the wheel copies
    std::shared_ptr<VehicleTyreData> tyreData;
    std::vector<engine::Handle<engine::Object>> wheelsFront;  // a copy of every wheel model per wheel shown
    std::vector<engine::Handle<engine::Object>> wheelsRear;
    int carOrderIndex = 0;  // position of the shown car in carOrder
    int carIndex = 0;       // catalogue index of the shown car
    engine::Handle<engine::Object> currentCar;
    engine::Handle<engine::Object> frontWheelTransform;  // the shown car's MenuTyre markers
    engine::Handle<engine::Object> rearWheelTransform;
    int rimIndex = 0;    // fitted on the shown car, as of the last refresh
    int colorIndex = 0;
    int currentRimIndex = 0;  // last chosen, owned or not: what a purchase would buy
    int currentColorIndex = 0;
    int upgradeTypeIndex = 0;  // 0 engine, 1 brake, 2 handling
    // Whether the next rim / colour choice sounds: the refresh's own choices are silent.
    bool rimSoundAtStart = false;
    bool colorSoundAtStart = false;
    engine::Handle<engine::Text> rimPriceText;  // the labels of the rim and colour buy buttons
    engine::Handle<engine::Text> colorPriceText;
    // Beside each feature bar, its value in whole points (engine, brake, handling).
    std::vector<engine::Handle<engine::Text>> carValueTexts;
    // The upgrade buttons' price labels (engine, brake, handling): the price, or "bought".
    std::vector<engine::Handle<engine::Text>> upgradePriceTexts;
    engine::Handle<ShowroomCamera> showroomCamera;

    static void Register(engine::TypeRegistry& types);

    // ---- the balance
    int PlayerCoin() const { return playerCoin; }
    // Stores the balance, held within 0 and the largest 32-bit value, shows it in
    // UIManager.playerCoinText and writes the player record.
    void PlayerCoin(std::int64_t value);
    // Adds to the balance through PlayerCoin without wrapping; what every grant calls.
    void AddCoins(std::int64_t amount) { PlayerCoin(std::int64_t(playerCoin) + amount); }
    // The balance as the coin label shows it: thousands grouped with commas, no decimals.
    static std::string FormatCoins(int coins);
    void ShowPlayerCoin();

    // ---- the save front
    void Load();
    void Save();
    void SaveGameData();
    void SaveCarData();
    void SetPersistentData();

    // ---- the showroom's controls
    void NextCar();
    void PreviousCar();
    void Rim();
    void Colors();
    void Upgrade();
    void SelectRim(int a);
    void SelectColor(int a);
    // ---- the showroom for other parts of the menu
    void UpdateCurrentCarAtMenu();
    void UpdateCurrentCarValues(int index);
    void ShowCurrentCarValues(int i);
    bool CheckIfOwnedCar(int carIndex) const;
    bool CheckIfOwnedRim(int carIndex, int partIndex) const;
    bool CheckIfOwnedColor(int carIndex, int partIndex) const;
    int SetOrderIndex(int i) const;
    // A feature value as the bars show it: the catalogue's, raised by a tenth when the car
    // has that upgrade (0 engine, 1 brake, 2 handling).
    float FeatureValue(int car, int feature) const;

    // ---- purchases
    void BuyRim();
    void BuyColor();
    void BuyCar();
    void UpgradeEngine() { buyUpgrade(0); }
    void UpgradeBraking() { buyUpgrade(1); }
    void UpradeHandling() { buyUpgrade(2); }
    // Asks whether to buy the shown item of `partType` for `price`.
    void BuyObject(int price, int partType);
    void GoToStorePopUp();
    // Store grants.
    void PurchaseAllCars();
    void PurchaseStarter();

protected:
    void awake() override;
    // The showroom's start, once every component of the menu exists.
    void start() override;
    void onDestroy() override;

private:
    // What the purchase question was asked about: the confirm action completes on it even if
    // the showroom has moved on since.
    struct Purchase {
        int price = 0;
        int partType = 0;
        int item = 0;  // the rim, colour or upgrade; the car itself for a car
        int car = 0;
    };

    // Null (with one warning) when the runtime has no settings store or data directory.
    SavedRecords* records();
    // The record of car `car`, or nullptr when the catalogue has none.
    CarDataSlots* slot(int car);
    const CarDataSlots* slot(int car) const;
    int carCount() const;
    void showCar(int index);
    void makeWheelCopies();
    void fitRim(int a);
    void showLocks();
    void showUpgradeIcons();
    void showOwnership();
    // Asks about upgrade `type` unless the shown car has it already.
    void buyUpgrade(int type);
    void confirm(const Purchase& purchase);
    void BoughtRim(const Purchase& purchase);
    void BoughtColor(const Purchase& purchase);
    void BoughtUpgrade(const Purchase& purchase);
    void BoughtCar(const Purchase& purchase);
    void saveCar(int car);
    void showView(int view);

    bool warnedNoStore_ = false;
};

}  // namespace game
