#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/garage/Garage.h"
#include "game/shared/UIManager.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {

// The real menu scene, for the showroom and its purchases: stored cars can be given before it
// loads, and the garage panel opened as a player opens it.
class GarageFixture : public GameTest {
public:
    Garage& garage() { return *Garage::instance; }
    CarData& catalogue() { return *garage().carData; }
    CarDataSlots& record(int car) { return catalogue().carDataSlots[std::size_t(car)]; }
    UIManager& ui() { return *UIManager::instance; }

    // Car records stored before the menu loads, as a returning player has them.
    void storeCar(int car, const CarDataSlots& slots) { saved->writeCarData(car, slots); }
    void storePlayer(int coins, int ownedCar = 0) {
        GameData data;
        data.playerCoin = coins;
        data.ownedCarIndex = std::uint8_t(ownedCar);
        saved->writeGameData(data);
    }
    static CarDataSlots ownedCar() {
        CarDataSlots slots;
        slots.isCarUnlocked = true;
        return slots;
    }

    void openGarage() {
        click("Canvas/Panels/Main/Garage");
        seconds(0.8f);
    }
    void garageButton(const std::string& relative) { click("Canvas/Panels/Garage/" + relative); }
    // A tab button, and the time its row takes to slide in.
    void tab(const std::string& name) {
        garageButton("TopButtons/" + name);
        seconds(0.5f);
    }

    const std::string& lastClip() { return object("Managers").getComponent<engine::AudioSource>()->clipName(); }
    std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text; }
    bool shown(const engine::Handle<engine::Object>& o) { return o && o->activeInHierarchy(); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    // A lock is set on its button whether or not the button's row is open.
    bool locked(const engine::Handle<engine::Object>& lock) { return lock && lock->activeSelf(); }
    // The wheel copies shown at the shown car's markers: their rim indices, front then rear.
    std::vector<int> shownCopies(const std::vector<engine::Handle<engine::Object>>& copies) {
        std::vector<int> out;
        for (std::size_t i = 0; i < copies.size(); ++i)
            if (copies[i] && copies[i]->activeSelf()) out.push_back(int(i));
        return out;
    }
};

}  // namespace game::testing
