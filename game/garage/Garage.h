#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/garage/CarData.h"
#include "game/garage/GameData.h"
#include "game/garage/SavedRecords.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The menu scene's save front and owner of the live progress: loads every record when it is
// created, writes them back at the save points (through the game's SavedRecords) and hands the
// live values to PersistentData before the driving scene loads.
class Garage : public engine::Component {
public:
    static inline engine::Handle<Garage> instance;

    std::shared_ptr<CarData> carData;
    int carIndex = 0;  // the car the showroom shows
    int ownedCarIndex = 0;
    int playerCoin = 0;  // change it through PlayerCoin, which shows and saves it
    int unlockedCareerLevel = 1;
    int unlockedCheckpointLevel = 1;
    bool removedAds = false;
    bool is3x = false;
    GameData gameData;

    static void Register(engine::TypeRegistry& types);

    int PlayerCoin() const { return playerCoin; }
    // Stores the balance, shows it in UIManager.playerCoinText and writes the player record.
    void PlayerCoin(int value);
    // The balance as the coin label shows it: thousands grouped with commas, no decimals.
    static std::string FormatCoins(int coins);
    void ShowPlayerCoin();

    void Load();
    void Save();
    void SaveGameData();
    void SaveCarData();
    void SetPersistentData();

protected:
    void awake() override;
    // The showroom's start shows the balance once every component of the menu exists.
    void start() override { ShowPlayerCoin(); }

private:
    // Null (with one warning) when the runtime has no settings store or data directory.
    SavedRecords* records();
    bool warnedNoStore_ = false;
};

}  // namespace game
