#include "game/garage/Garage.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/garage/GarageProgress.h"
#include "game/garage/SavedRecords.h"
#include "game/shared/PersistentData.h"
#include "game/shared/UIManager.h"

namespace game {

void Garage::Register(engine::TypeRegistry& types) {
    types.component<Garage>("Garage")
        .field("carData", &Garage::carData)
        .field("carIndex", &Garage::carIndex)
        .field("ownedCarIndex", &Garage::ownedCarIndex)
        .field("playerCoin", &Garage::playerCoin)
        .field("unlockedCareerLevel", &Garage::unlockedCareerLevel)
        .field("unlockedCheckpointLevel", &Garage::unlockedCheckpointLevel)
        .field("removedAds", &Garage::removedAds)
        .field("is3x", &Garage::is3x)
        .property<int>("PlayerCoin", [](const Garage& g) { return g.PlayerCoin(); },
                       [](Garage& g, const int& coins) { g.PlayerCoin(coins); })
        .operation("Load", &Garage::Load)
        .operation("Save", &Garage::Save)
        .operation("SaveGameData", &Garage::SaveGameData)
        .operation("SaveCarData", &Garage::SaveCarData)
        .operation("SetPersistentData", &Garage::SetPersistentData)
        .operation("ShowPlayerCoin", &Garage::ShowPlayerCoin);
}

void Garage::awake() {
    // Each menu load builds a new garage; the previous one went with its scene.
    if (!instance) instance = this;
    Load();
}

std::string Garage::FormatCoins(int coins) {
    std::string digits = std::to_string(coins < 0 ? -static_cast<long long>(coins) : static_cast<long long>(coins));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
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

void Garage::PlayerCoin(int value) {
    playerCoin = value;
    ShowPlayerCoin();
    SaveGameData();
}

SavedRecords* Garage::records() {
    SavedRecords* saved = SavedRecords::Of(runtime());
    if (!saved && !warnedNoStore_) {
        runtime().log().warning("garage: no settings store or data directory; progress is not saved");
        warnedNoStore_ = true;
    }
    return saved;
}

void Garage::Load() {
    SavedRecords* saved = records();
    if (!saved) return;
    std::vector<CarDataSlots> none;
    std::vector<CarDataSlots>& slots = carData ? carData->carDataSlots : none;
    for (std::size_t i = 0; i < slots.size(); ++i) {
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
    ownedCarIndex = progress.ownedCarIndex;
    playerCoin = progress.playerCoin;
    unlockedCareerLevel = progress.unlockedCareerLevel;
    unlockedCheckpointLevel = progress.unlockedCheckpointLevel;
    removedAds = progress.removedAds;
    is3x = progress.is3x;
}

void Garage::Save() {
    SavedRecords* saved = records();
    if (!saved || !carData) return;
    saved->writeAllCars(carData->carDataSlots);
}

void Garage::SaveGameData() {
    GarageProgress progress{ownedCarIndex, playerCoin, unlockedCareerLevel, unlockedCheckpointLevel, removedAds, is3x};
    gameData = progress.toGameData();
    if (SavedRecords* saved = records()) saved->writeGameData(gameData);
}

void Garage::SaveCarData() {
    SavedRecords* saved = records();
    if (!saved || !carData || carIndex < 0 || std::size_t(carIndex) >= carData->carDataSlots.size()) return;
    saved->writeCarData(carIndex, carData->carDataSlots[std::size_t(carIndex)]);
}

void Garage::SetPersistentData() {
    PersistentData* data = PersistentData::instance.get();
    if (!data) return;
    CarDataSlots slot;
    if (carData && ownedCarIndex >= 0 && std::size_t(ownedCarIndex) < carData->carDataSlots.size())
        slot = carData->carDataSlots[std::size_t(ownedCarIndex)];
    data->SetDatas(playerCoin, ownedCarIndex, slot.rimIndex, slot.colorIndex, unlockedCareerLevel,
                   unlockedCheckpointLevel, slot.isEngineUpgraded, slot.isBrakeUpgraded, slot.isHandlingUpgraded,
                   removedAds, is3x);
}

}  // namespace game
