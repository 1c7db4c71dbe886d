/*
 * Carries the garage's progress between the stored records, the live fields and the driving scene.
 * Creation loads the records; afterwards the fields hold the player's progress, while the car
 * records live in the catalogue's slots and are edited there. Saving packs the fields through
 * GarageProgress into a GameData, so loading has to come first or the stored progress would be
 * overwritten with defaults. The store, the catalogue and single slots can each be absent, which
 * the methods handle by returning early or falling back to defaults.
 */
#include "game/garage/Garage.h"

#include <algorithm>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/assets/VehicleTyreData.h"
#include "game/garage/GarageProgress.h"
#include "game/garage/SavedRecords.h"
#include "game/garage/ShowroomCamera.h"
#include "game/shared/PersistentData.h"
#include "game/shared/UIManager.h"

namespace game {

// The balance is exposed twice: the playerCoin field is the raw value, while the PlayerCoin
// property goes through the setter and so also clamps, shows and saves.
void Garage::Register(engine::TypeRegistry& types) {
    types.component<Garage>("Garage")
        .field("carData", &Garage::carData)
        .field("ownedCarIndex", &Garage::ownedCarIndex)
        .field("playerCoin", &Garage::playerCoin)
        .field("unlockedCareerLevel", &Garage::unlockedCareerLevel)
        .field("unlockedCheckpointLevel", &Garage::unlockedCheckpointLevel)
        .field("removedAds", &Garage::removedAds)
        .field("is3x", &Garage::is3x)
        .field("cars", &Garage::cars)
        .field("carContainer", &Garage::carContainer)
        .field("tyreData", &Garage::tyreData)
        .field("wheelsFront", &Garage::wheelsFront)
        .field("wheelsRear", &Garage::wheelsRear)
        .field("carOrderIndex", &Garage::carOrderIndex)
        .field("carIndex", &Garage::carIndex)
        .field("currentCar", &Garage::currentCar)
        .field("frontWheelTransform", &Garage::frontWheelTransform)
        .field("rearWheelTransform", &Garage::rearWheelTransform)
        .field("rimIndex", &Garage::rimIndex)
        .field("colorIndex", &Garage::colorIndex)
        .field("currentRimIndex", &Garage::currentRimIndex)
        .field("currentColorIndex", &Garage::currentColorIndex)
        .field("upgradeTypeIndex", &Garage::upgradeTypeIndex)
        .field("rimSoundAtStart", &Garage::rimSoundAtStart)
        .field("colorSoundAtStart", &Garage::colorSoundAtStart)
        .field("rimPriceText", &Garage::rimPriceText)
        .field("colorPriceText", &Garage::colorPriceText)
        .field("carValueTexts", &Garage::carValueTexts)
        .field("upgradePriceTexts", &Garage::upgradePriceTexts)
        .field("showroomCamera", &Garage::showroomCamera)
        .property<int>("PlayerCoin", [](const Garage& g) { return g.PlayerCoin(); },
                       [](Garage& g, const int& coins) { g.PlayerCoin(coins); })
        .operation("Load", &Garage::Load)
        .operation("Save", &Garage::Save)
        .operation("SaveGameData", &Garage::SaveGameData)
        .operation("SaveCarData", &Garage::SaveCarData)
        .operation("SetPersistentData", &Garage::SetPersistentData)
        .operation("ShowPlayerCoin", &Garage::ShowPlayerCoin)
        .operation("NextCar", &Garage::NextCar)
        .operation("PreviousCar", &Garage::PreviousCar)
        .operation("Rim", &Garage::Rim)
        .operation("Colors", &Garage::Colors)
        .operation("Upgrade", &Garage::Upgrade)
        .operation("SelectRim", &Garage::SelectRim)
        .operation("SelectColor", &Garage::SelectColor)
        .operation("UpdateCurrentCarAtMenu", &Garage::UpdateCurrentCarAtMenu)
        .operation("UpdateCurrentCarValues", &Garage::UpdateCurrentCarValues)
        .operation("ShowCurrentCarValues", &Garage::ShowCurrentCarValues)
        .operation("BuyRim", &Garage::BuyRim)
        .operation("BuyColor", &Garage::BuyColor)
        .operation("BuyCar", &Garage::BuyCar)
        .operation("UpgradeEngine", &Garage::UpgradeEngine)
        .operation("UpgradeBraking", &Garage::UpgradeBraking)
        .operation("UpradeHandling", &Garage::UpradeHandling)
        .operation("BuyObject", &Garage::BuyObject)
        .operation("GoToStorePopUp", &Garage::GoToStorePopUp)
        .operation("PurchaseAllCars", &Garage::PurchaseAllCars)
        .operation("PurchaseStarter", &Garage::PurchaseStarter);
}

void Garage::awake() {
    // Each menu load builds a new garage; the previous one went with its scene.
    if (!instance) instance = this;
    // Loading here puts the records in place before the showroom's start uses them.
    Load();
}

void Garage::onDestroy() {
    // A garage that never became the instance must not clear the handle of the one that did.
    if (instance.get() == this) instance.reset();
}

std::string Garage::FormatCoins(int coins) {
    // Widened before negating, because the lowest int has no positive counterpart in 32 bits.
    std::string digits = std::to_string(coins < 0 ? -static_cast<long long>(coins) : static_cast<long long>(coins));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three. For 1234567
        // that is at i = 1 (six left) and i = 4 (three left), giving 1,234,567; the i > 0 test
        // keeps 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return coins < 0 ? "-" + out : out;
}

void Garage::ShowPlayerCoin() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (engine::Text* label = ui->playerCoinText.get()) label->text = FormatCoins(playerCoin);
}

void Garage::PlayerCoin(std::int64_t value) {
    // A grant on a full purse, or a damaged price, must not wrap the balance round.
    playerCoin = static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
    ShowPlayerCoin();
    SaveGameData();
}

SavedRecords* Garage::records() {
    SavedRecords* saved = SavedRecords::Of(runtime());
    // The flag limits the warning to one per garage, as this lookup runs on every load and save.
    if (!saved && !warnedNoStore_) {
        runtime().log().warning("garage: no settings store or data directory; progress is not saved");
        warnedNoStore_ = true;
    }
    return saved;
}

void Garage::Load() {
    SavedRecords* saved = records();
    // Without a store the fields and the catalogue stay as they are.
    if (!saved) return;
    // Gives the reference something to bind to when there is no catalogue, so the code below sees
    // zero cars and needs no null checks.
    std::vector<CarDataSlots> none;
    std::vector<CarDataSlots>& slots = carData ? carData->carDataSlots : none;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A car without a stored record keeps what its slot already holds.
        if (saved->hasCarData(int(i))) slots[i] = saved->readCarData(int(i), slots[i]);
    }
    GarageProgress progress;
    if (saved->hasGameData()) {
        gameData = saved->readGameData(GameData{});
        progress = GarageProgress::fromGameData(gameData);
    } else if (!slots.empty()) {
        // First start: the first car is the player's; nothing is written until a save point.
        slots[0].isCarUnlocked = true;
    }
    // Both branches end here; without a player record these are the defaults: car 0, no coins,
    // both levels 1. The balance is assigned directly because PlayerCoin would write the record
    // back in the middle of loading.
    ownedCarIndex = progress.ownedCarIndex;
    playerCoin = progress.playerCoin;
    unlockedCareerLevel = progress.unlockedCareerLevel;
    unlockedCheckpointLevel = progress.unlockedCheckpointLevel;
    removedAds = progress.removedAds;
    is3x = progress.is3x;
}

// Writes the car records alone; the player record goes through SaveGameData.
void Garage::Save() {
    SavedRecords* saved = records();
    if (!saved || !carData) return;
    saved->writeAllCars(carData->carDataSlots);
}

void Garage::SaveGameData() {
    // The values are matched by position, so their order must follow GarageProgress's members.
    // Four of them are ints, and swapping two would still compile.
    GarageProgress progress{ownedCarIndex, playerCoin, unlockedCareerLevel, unlockedCheckpointLevel, removedAds, is3x};
    gameData = progress.toGameData();
    if (SavedRecords* saved = records()) saved->writeGameData(gameData);
}

void Garage::SaveCarData() { saveCar(carIndex); }

// Takes the car as an argument so that a save need not concern the car being shown.
void Garage::saveCar(int car) {
    SavedRecords* saved = records();
    const CarDataSlots* record = slot(car);
    if (!saved || !record) return;
    saved->writeCarData(car, *record);
}

void Garage::SetPersistentData() {
    PersistentData* data = PersistentData::instance.get();
    if (!data) return;
    // Stays at its defaults when the owned index has no record: car 0 is then handed over with rim
    // 0, colour 0 and no upgrades. With 17 slots, an owned index of 40 takes this path.
    CarDataSlots record;
    const CarDataSlots* owned = slot(ownedCarIndex);
    if (owned) record = *owned;
    // A car index past the catalogue would leave the driving scene without a car.
    data->SetDatas(playerCoin, owned ? ownedCarIndex : 0, record.rimIndex, record.colorIndex, unlockedCareerLevel,
                   unlockedCheckpointLevel, record.isEngineUpgraded, record.isBrakeUpgraded, record.isHandlingUpgraded,
                   removedAds, is3x);
}

CarDataSlots* Garage::slot(int car) {
    if (!carData || car < 0 || std::size_t(car) >= carData->carDataSlots.size()) return nullptr;
    // Points into the catalogue's vector, so edits through it change the live record, and it must
    // not be kept across a change of the vector's size.
    return &carData->carDataSlots[std::size_t(car)];
}

// Casting const away is sound here because the other overload modifies nothing itself.
const CarDataSlots* Garage::slot(int car) const { return const_cast<Garage*>(this)->slot(car); }

int Garage::carCount() const {
    if (!carData) return 0;
    // The shorter list decides, so an index from 0 up to this count is valid in both: 17 records
    // with 15 models gives 15.
    return static_cast<int>(std::min(carData->carDataSlots.size(), cars.size()));
}

}  // namespace game
