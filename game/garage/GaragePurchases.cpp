// The garage's purchases: the purchase question, the store offer when the coins fall short,
// what each kind of purchase completes, and the two store grants that land in the garage.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/garage/Garage.h"
#include "game/garage/StoreDoor.h"
#include "game/shared/SoundManager.h"
#include "game/shared/UIManager.h"
#include "game/shared/Utilities.h"
#include "game/text/StringExtension.h"
#include "game/text/TextLookup.h"

namespace game {

namespace {

// A dialog's buttons in tree order: the first answers yes, the second no.
std::vector<engine::Button*> buttonsOf(const engine::Handle<engine::Object>& dialog) {
    // An empty or dead handle gives an empty list, so callers check its size before they touch a
    // button.
    engine::Object* o = dialog.get();
    return o ? o->getComponentsInChildren<engine::Button>(true) : std::vector<engine::Button*>{};
}

// Marks `index` owned, growing a short list so a damaged record never indexes past its end.
void own(std::vector<bool>& owned, int index) {
    // A negative index is ignored, since the cast to size_t below would turn it into a huge
    // position.
    if (index < 0) return;
    // With eight slots, index 2 on an empty list grows it to 8 entries, while index 9 grows it to
    // 10; new entries start as not owned.
    if (owned.size() <= std::size_t(index)) owned.resize(std::max<std::size_t>(std::size_t(index) + 1, Utilities::kSlots), false);
    owned[std::size_t(index)] = true;
}

// Returns a reference, so the same lookup serves to test the flag and to set it. Any type other
// than 0 or 1 lands on handling, so callers check the range first.
bool& upgradeFlag(CarDataSlots& record, int type) {
    return type == 0 ? record.isEngineUpgraded : type == 1 ? record.isBrakeUpgraded : record.isHandlingUpgraded;
}

}  // namespace

// Offers the rim that SelectRim last put on the car, which it leaves in currentRimIndex. A rim
// without a catalogue price cannot be bought, so no question opens.
void Garage::BuyRim() {
    if (!carData || currentRimIndex < 0 || std::size_t(currentRimIndex) >= carData->rimPrices.size()) return;
    BuyObject(carData->rimPrices[std::size_t(currentRimIndex)], kRim);
}

// One price covers every colour, so no index is checked here; BuyObject takes the colour from
// currentColorIndex.
void Garage::BuyColor() {
    if (!carData) return;
    BuyObject(carData->colorPrice, kColor);
}

// Offers the car now on the turntable at its own catalogue price.
void Garage::BuyCar() {
    if (!carData || carIndex < 0 || std::size_t(carIndex) >= carData->carFeatures.size()) return;
    BuyObject(carData->carFeatures[std::size_t(carIndex)].carPrice, kCar);
}

// Refuses a car without a record, a type outside the price table and an upgrade already bought,
// all before the question opens, so the same upgrade is not charged twice from here.
void Garage::buyUpgrade(int type) {
    CarDataSlots* record = slot(carIndex);
    if (!record || type < 0 || type >= int(kUpgradePrices.size()) || upgradeFlag(*record, type)) return;
    // Chosen before the question is asked, so the question remembers which upgrade it is about.
    upgradeTypeIndex = type;
    BuyObject(kUpgradePrices[std::size_t(type)], kUpgrade);
    SoundManager::ButtonSound();
}

// Opens the question and binds its answers; no coins move until confirm runs. Price, item and car
// are copied into the Purchase now, so stepping to another car while the dialog is open does not
// change what the yes button buys.
void Garage::BuyObject(int price, int partType) {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    // The item starts at 0 and is filled in by the switch, because each kind keeps its choice in a
    // different field.
    Purchase purchase{price, partType, 0, carIndex};
    switch (partType) {
        case kRim: purchase.item = currentRimIndex; break;
        case kColor: purchase.item = currentColorIndex; break;
        case kUpgrade: purchase.item = upgradeTypeIndex; break;
        default: purchase.item = carIndex; break;
    }
    setActive(ui->buyPopUpObject, true);
    SoundManager::ButtonSound();
    // A question left unanswered cannot be confirmed later: both answers are bound afresh.
    const std::vector<engine::Button*> buttons = buttonsOf(ui->buyPopUpObject);
    // The listener can outlive this garage, so it holds a handle and does nothing once the handle
    // no longer resolves.
    engine::Handle<Garage> self(*this);
    if (buttons.size() >= 1) {
        buttons[0]->removeAllListeners();
        buttons[0]->addListener([self, purchase] {
            if (Garage* garage = self.get()) garage->confirm(purchase);
        });
    }
    if (buttons.size() >= 2) {
        buttons[1]->removeAllListeners();
        // Refusing has nothing to undo: no coins or records were touched when the question opened.
        buttons[1]->addListener([] {
            if (UIManager* manager = UIManager::instance.get()) setActive(manager->buyPopUpObject, false);
            SoundManager::ButtonSound();
        });
    }
    engine::Object* dialog = ui->buyPopUpObject.get();
    // If the price cannot be formatted into the translated text, the text is shown as it stands
    // rather than left blank.
    if (engine::Text* question = dialog ? dialog->getComponentInChildren<engine::Text>(true) : nullptr) {
        const std::string format = StringExtension::Translate(runtime(), "doYouWantBuy");
        const std::string values[] = {std::to_string(price)};
        question->text = FormatText(format, values).value_or(format);
    }
}

// Settles the purchase when yes is pressed, against the balance of that moment and not of the
// moment the question opened. A balance equal to the price is enough: 5000 coins against a price
// of 5000 leave 0. The subtraction is done in 64 bits and clamped, so the result stays within 0
// and the 32-bit maximum.
void Garage::confirm(const Purchase& purchase) {
    if (playerCoin >= purchase.price) {
        // Straight into the balance, not through PlayerCoin: the completion writes the records.
        playerCoin = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(playerCoin) - purchase.price, 0,
                                                               std::numeric_limits<std::int32_t>::max()));
        // The coins are taken before the completion runs, because the completions save and must
        // see the reduced balance.
        switch (purchase.partType) {
            case kRim: BoughtRim(purchase); break;
            case kColor: BoughtColor(purchase); break;
            case kUpgrade: BoughtUpgrade(purchase); break;
            case kCar: BoughtCar(purchase); break;
            default: break;
        }
        ShowPlayerCoin();
    } else {
        // Nothing is taken or recorded when the coins fall short; the player is offered the store
        // instead.
        GoToStorePopUp();
    }
    // Both outcomes close the question, so a store offer opened just above takes its place.
    if (UIManager* ui = UIManager::instance.get()) setActive(ui->buyPopUpObject, false);
    SoundManager::ButtonSound();
}

// Offers the way to the store: the first button goes there and closes the offer, the second only
// closes it. The purchase is not remembered, so the player has to ask for the item again
// afterwards.
void Garage::GoToStorePopUp() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    setActive(ui->goToStorePopUp, true);
    const std::vector<engine::Button*> buttons = buttonsOf(ui->goToStorePopUp);
    engine::Handle<Garage> self(*this);
    // Captures nothing and finds the UI when pressed, which lets both buttons share it whatever
    // has been unloaded since.
    auto close = [] {
        if (UIManager* manager = UIManager::instance.get()) setActive(manager->goToStorePopUp, false);
        SoundManager::ButtonSound();
    };
    if (buttons.size() >= 1) {
        buttons[0]->removeAllListeners();
        buttons[0]->addListener([self, close] {
            if (Garage* garage = self.get()) {
                // The door is looked up at the press; without one the offer simply closes.
                if (StoreDoor* door = StoreDoor::Of(garage->runtime())) door->GoToStore();
            }
            close();
        });
    }
    if (buttons.size() >= 2) {
        buttons[1]->removeAllListeners();
        buttons[1]->addListener(close);
    }
}

// Completes a rim purchase. The locks, the buy button and rimIndex change only if the bought car
// is still the one shown, while the record changes in either case.
void Garage::BoughtRim(const Purchase& purchase) {
    CarDataSlots* record = slot(purchase.car);
    if (!record) return;
    if (purchase.car == carIndex) {
        if (UIManager* ui = UIManager::instance.get()) {
            // Item 0 is the stock rim and has no lock, so the locks run one behind the items: rim
            // 3 clears lock 2.
            const int lock = purchase.item - 1;
            if (lock >= 0 && std::size_t(lock) < ui->rimLocks.size()) setActive(ui->rimLocks[std::size_t(lock)], false);
            setActive(ui->buyRimObject, false);
        }
        rimIndex = purchase.item;
    }
    // A bought rim is also the fitted one, so the next refresh of this car puts it on without
    // another selection.
    record->rimIndex = std::uint8_t(purchase.item);
    own(record->rims, purchase.item);
    saveCar(purchase.car);
    SaveGameData();
}

// Completes a paint purchase by the same steps as BoughtRim: screen only for the car shown, then
// the fitted colour and its ownership in the record, then the saves.
void Garage::BoughtColor(const Purchase& purchase) {
    CarDataSlots* record = slot(purchase.car);
    if (!record) return;
    if (purchase.car == carIndex) {
        if (UIManager* ui = UIManager::instance.get()) {
            const int lock = purchase.item - 1;
            if (lock >= 0 && std::size_t(lock) < ui->colorLocks.size()) setActive(ui->colorLocks[std::size_t(lock)], false);
            setActive(ui->buyColorObject, false);
        }
        colorIndex = purchase.item;
    }
    record->colorIndex = std::uint8_t(purchase.item);
    own(record->colors, purchase.item);
    saveCar(purchase.car);
    SaveGameData();
}

// Completes an upgrade by setting one flag in the car's record. The catalogue values stay
// untouched, since FeatureValue works out the raise from that flag.
void Garage::BoughtUpgrade(const Purchase& purchase) {
    CarDataSlots* record = slot(purchase.car);
    if (record && purchase.item >= 0 && purchase.item < int(kUpgradePrices.size())) {
        upgradeFlag(*record, purchase.item) = true;
        UIManager* ui = UIManager::instance.get();
        // The icon and the price label belong to the car on show, so a purchase for another car
        // leaves them alone. Each list is checked separately because their lengths may differ.
        if (ui && purchase.car == carIndex && std::size_t(purchase.item) < ui->upgradeIconImgs.size()) {
            if (engine::UiImage* icon = ui->upgradeIconImgs[std::size_t(purchase.item)].get())
                icon->color = engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
            if (std::size_t(purchase.item) < upgradePriceTexts.size()) {
                if (engine::Text* price = upgradePriceTexts[std::size_t(purchase.item)].get())
                    price->text = StringExtension::Translate(runtime(), "bought");
            }
        }
    }
    // Has to follow the flag: the bars read it through FeatureValue and would otherwise show the
    // old value.
    ShowCurrentCarValues(carIndex);
    saveCar(purchase.car);
    SaveGameData();
}

// Completes a car purchase. For the car on show, the buy button gives way to the rim, paint and
// upgrade controls.
void Garage::BoughtCar(const Purchase& purchase) {
    CarDataSlots* record = slot(purchase.car);
    if (!record) return;
    if (purchase.car == carIndex) {
        if (UIManager* ui = UIManager::instance.get()) {
            setActive(ui->buyCarObject, false);
            setActive(ui->topButtonsObject, true);
        }
    }
    record->isCarUnlocked = true;
    // The new car becomes the selected one, which UpdateCurrentCarAtMenu puts back on the
    // turntable.
    ownedCarIndex = purchase.car;
    saveCar(purchase.car);
    SaveGameData();
}

// Unlocks every record in the catalogue without touching the balance. The buy button can go
// without checking which car is shown, and the selected car stays as it was.
void Garage::PurchaseAllCars() {
    if (UIManager* ui = UIManager::instance.get()) {
        setActive(ui->buyCarObject, false);
        setActive(ui->topButtonsObject, true);
    }
    if (carData) {
        for (CarDataSlots& record : carData->carDataSlots) record.isCarUnlocked = true;
    }
    Save();
}

// Grants the starter car and its coins, and turns the showroom to that car. The coins do not
// depend on the car: if it lacks a record or a model, a warning is logged and the coins are still
// added.
void Garage::PurchaseStarter() {
    if (UIManager* ui = UIManager::instance.get()) {
        setActive(ui->buyCarObject, false);
        setActive(ui->topButtonsObject, true);
    }
    if (CarDataSlots* starter = slot(kStarterCar); starter && kStarterCar < static_cast<int>(cars.size())) {
        // Unlocked before the refresh below, because showOwnership reads this flag to choose
        // between the buy button and the top buttons.
        starter->isCarUnlocked = true;
        // The old car is hidden while carIndex still points at it; after the change two cars would
        // stand on the turntable.
        if (carIndex >= 0 && std::size_t(carIndex) < cars.size()) setActive(cars[std::size_t(carIndex)], false);
        carOrderIndex = kStarterOrderIndex;
        carIndex = carOrder[std::size_t(carOrderIndex)];
        showCar(carIndex);
        // Clearing both flags keeps the refresh silent, as it selects the rim and the colour on
        // the player's behalf.
        rimSoundAtStart = false;
        colorSoundAtStart = false;
        UpdateCurrentCarValues(kStarterCar);
    } else {
        runtime().log().warning("garage: the starter pack's car " + std::to_string(kStarterCar) +
                                " is not in the catalogue; only its coins are granted");
    }
    AddCoins(kStarterCoins);
    SaveCarData();
    SaveGameData();
}

}  // namespace game
