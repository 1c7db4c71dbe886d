// The garage's showroom: which car stands on the turntable, its rim, paint, bars, locks and
// upgrade icons, and the controls that step through them.
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/assets/CarModel.h"
#include "game/assets/MenuTyre.h"
#include "game/assets/VehicleTyreData.h"
#include "game/assets/WheelModel.h"
#include "game/garage/Garage.h"
#include "game/garage/ShowroomCamera.h"
#include "game/shared/SoundManager.h"
#include "game/shared/UIManager.h"
#include "game/shared/Utilities.h"
#include "game/text/StringExtension.h"

namespace game {

namespace {

// Grey marks an upgrade already bought and green one still for sale; BoughtUpgrade sets the same
// grey, so the two must be changed together.
const engine::Color kUpgradeBought = engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Color kUpgradeOpen = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};

void setShown(const engine::Handle<engine::Object>& object, bool active) {
    if (engine::Object* o = object.get()) o->setActive(active);
}

// A rim or colour index the showroom can show: a stored one outside the eight slots shows as 0.
int slotOrZero(int index) { return index >= 0 && index < Utilities::kSlots ? index : 0; }

// A list too short for the index counts as not owned: with 3 entries, index 5 gives false instead
// of reading past the end.
bool ownedAt(const std::vector<bool>& owned, int index) {
    if (index == 0) return true;  // the stock rim and paint are never for sale
    return index > 0 && std::size_t(index) < owned.size() && owned[std::size_t(index)];
}

engine::Text* firstText(const engine::Handle<engine::Object>& holder) {
    engine::Object* o = holder.get();
    return o ? o->getComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace

// Brings the showroom to its first state. The order matters: the container is found before the
// wheel copies are made under it, the copies exist before the refresh fits one, and carIndex is
// settled before anything reads it.
void Garage::start() {
    rimSoundAtStart = false;
    colorSoundAtStart = false;
    if (UIManager* ui = UIManager::instance.get()) {
        // A label that is already set is kept; only an empty one is looked up under its buy
        // button.
        if (!rimPriceText) rimPriceText = firstText(ui->buyRimObject);
        if (!colorPriceText) colorPriceText = firstText(ui->buyColorObject);
    }
    if (!cars.empty()) {
        if (engine::Object* first = cars[0].get()) carContainer = engine::Handle<engine::Object>(first->parent());
    }
    // The selected car needs both a record and a model. If either is missing, car 0 takes its
    // place, so later steps do not work with an index that has nothing behind it.
    if (!slot(ownedCarIndex) || ownedCarIndex >= static_cast<int>(cars.size())) {
        runtime().log().warning("garage: the selected car " + std::to_string(ownedCarIndex) +
                                " is not in the showroom; car 0 is shown");
        ownedCarIndex = 0;
    }
    carIndex = ownedCarIndex;
    carOrderIndex = SetOrderIndex(carIndex);
    // Sets every car, not just the chosen one, so whatever the scene left active is hidden.
    for (std::size_t i = 0; i < cars.size(); ++i) setShown(cars[i], int(i) == carIndex);
    makeWheelCopies();
    UpdateCurrentCarValues(carIndex);
    ShowPlayerCoin();
}

// Makes one front and one rear copy of each wheel model, shared by all the cars. The position in
// both lists is the rim index that fitRim uses, and the lists are cleared first so a second call
// does not double them.
void Garage::makeWheelCopies() {
    wheelsFront.clear();
    wheelsRear.clear();
    if (!tyreData) return;
    engine::Object* container = carContainer.get();
    for (const std::shared_ptr<engine::Template>& model : tyreData->wheels) {
        for (auto* copies : {&wheelsFront, &wheelsRear}) {
            engine::Object* copy = model ? runtime().instantiate(*model, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), container)
                                         : nullptr;
            // Copies start hidden. A missing model still adds an empty handle below, which keeps
            // the positions lined up: without model 2, rim 3 is still found at position 3.
            if (copy) copy->setActive(false);
            copies->push_back(engine::Handle<engine::Object>(copy));
        }
    }
}

// Only switches a car on; the caller hides the previous one first.
void Garage::showCar(int index) {
    if (index >= 0 && std::size_t(index) < cars.size()) setShown(cars[std::size_t(index)], true);
}

// Finds the position of car i in the order table, so that stepping continues from the car on show.
// With an order of 2, 0, 1, car 1 is at position 2. A car not in the table gives 0.
int Garage::SetOrderIndex(int i) const {
    for (std::size_t p = 0; p < carOrder.size(); ++p) {
        if (carOrder[p] == i) return int(p);
    }
    return 0;
}

bool Garage::CheckIfOwnedCar(int car) const {
    const CarDataSlots* record = slot(car);
    return record && record->isCarUnlocked;
}

// The car's record is needed even for rim 0: without one, the stock rim counts as not owned too.
bool Garage::CheckIfOwnedRim(int car, int partIndex) const {
    const CarDataSlots* record = slot(car);
    return record && ownedAt(record->rims, partIndex);
}

bool Garage::CheckIfOwnedColor(int car, int partIndex) const {
    const CarDataSlots* record = slot(car);
    return record && ownedAt(record->colors, partIndex);
}

// Gives the value a bar shows: the catalogue's own, raised if the car's record has that upgrade.
// Feature 0 is engine, 1 is brake and anything else handling; a car outside the catalogue gives 0.
float Garage::FeatureValue(int car, int feature) const {
    if (!carData || car < 0 || std::size_t(car) >= carData->carFeatures.size()) return 0.0f;
    const CarFeature& values = carData->carFeatures[std::size_t(car)];
    const float authored = feature == 0 ? values.engine : feature == 1 ? values.brake : values.handling;
    const CarDataSlots* record = slot(car);
    const bool upgraded = record && (feature == 0   ? record->isEngineUpgraded
                                     : feature == 1 ? record->isBrakeUpgraded
                                                    : record->isHandlingUpgraded);
    // The catalogue keeps its authored values: the raise is worked out from the car's record,
    // so a bar shows it after a restart just as the upgrade's icon does.
    return upgraded ? authored + Utilities::CalculateUpgrade(authored) : authored;
}

// The bar takes the value as it is, while the label shows it times 100 and rounded, so 0.736 reads
// as 74. Bars and labels are checked separately, so a missing one does not stop the other.
void Garage::ShowCurrentCarValues(int i) {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    for (int feature = 0; feature < 3; ++feature) {
        const float value = FeatureValue(i, feature);
        if (std::size_t(feature) < ui->carValues.size()) {
            if (engine::Slider* bar = ui->carValues[std::size_t(feature)].get()) bar->setValue(value);
        }
        if (std::size_t(feature) < carValueTexts.size()) {
            if (engine::Text* label = carValueTexts[std::size_t(feature)].get())
                label->text = std::to_string(static_cast<int>(std::lround(value * 100.0f)));
        }
    }
}

// Puts rim a on the current car in three steps: the shared copies go to the wheel markers, the
// chosen copies take this car's wheel size, and the car's own wheels change rim. It reads
// currentCar and the two marker handles, so UpdateCurrentCarValues sets those first.
void Garage::fitRim(int a) {
    engine::Object* front = frontWheelTransform.get();
    engine::Object* rear = rearWheelTransform.get();
    // Both markers are needed; with only one, all the copies are hidden rather than half of them
    // placed.
    if (!front || !rear) {
        Utilities::HideObjects(wheelsRear, wheelsFront);
    } else {
        Utilities::SetTyreTransform(a, wheelsRear, wheelsFront, rear->transform(), front->transform());
    }
    engine::Object* car = currentCar.get();
    if (!car) return;
    // The copies are shared by every car: each takes the size of the car it is fitted to.
    if (const CarModel* model = car->getComponent<CarModel>()) {
        for (auto* copies : {&wheelsFront, &wheelsRear}) {
            // A rim without a copy is skipped here, but the car's own wheels below are still told
            // to change.
            if (a < 0 || std::size_t(a) >= copies->size()) continue;
            engine::Object* copy = (*copies)[std::size_t(a)].get();
            if (WheelModel* wheel = copy ? copy->getComponentInChildren<WheelModel>(true) : nullptr) model->SizeWheel(*wheel);
        }
    }
    // The markers stand at the wheels on one side; those on the far side come into view as
    // the turntable goes round, so they wear the same rim.
    for (WheelModel* wheel : car->getComponentsInChildren<WheelModel>(true)) wheel->SetRim(a);
}

// Refreshes everything that depends on the car. The index picks the record and the model, but
// bars, locks, icons and ownership read carIndex, so callers set carIndex to the same car first.
void Garage::UpdateCurrentCarValues(int index) {
    const CarDataSlots* record = slot(index);
    // The stored choices are read before anything is selected, because SelectRim and SelectColor
    // write back to the same record.
    rimIndex = slotOrZero(record ? record->rimIndex : 0);
    colorIndex = slotOrZero(record ? record->colorIndex : 0);
    currentCar = index >= 0 && std::size_t(index) < cars.size() ? cars[std::size_t(index)] : engine::Handle<engine::Object>();
    // Cleared first, so a car without markers does not keep those of the previous car.
    frontWheelTransform.reset();
    rearWheelTransform.reset();
    if (engine::Object* car = currentCar.get()) {
        std::vector<MenuTyre*> markers = car->getComponentsInChildren<MenuTyre>(true);
        // The first marker found is taken as the front wheel and the second as the rear, so their
        // order in the car's tree matters.
        if (markers.size() >= 1) frontWheelTransform = engine::Handle<engine::Object>(&markers[0]->object());
        if (markers.size() >= 2) rearWheelTransform = engine::Handle<engine::Object>(&markers[1]->object());
    }
    fitRim(rimIndex);
    ShowCurrentCarValues(carIndex);
    // Selecting the stored rim and colour also sets the buttons, prices and buy objects. Each
    // plays its sound if its flag is set, which is why callers that change cars clear the flags
    // beforehand.
    SelectRim(rimIndex);
    SelectColor(colorIndex);
    showLocks();
    showUpgradeIcons();
    showOwnership();
}

// Lock i stands for item i + 1, since the stock item 0 has none: the first lock covers rim 1. A
// lock shows while its item is not owned.
void Garage::showLocks() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    for (std::size_t i = 0; i < ui->rimLocks.size(); ++i) setShown(ui->rimLocks[i], !CheckIfOwnedRim(carIndex, int(i) + 1));
    for (std::size_t i = 0; i < ui->colorLocks.size(); ++i)
        setShown(ui->colorLocks[i], !CheckIfOwnedColor(carIndex, int(i) + 1));
}

// Icons, labels and kUpgradePrices share one order: engine, brake, handling. A car without a
// record shows all three as open, with their prices.
void Garage::showUpgradeIcons() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    const CarDataSlots* record = slot(carIndex);
    const bool bought[3] = {record && record->isEngineUpgraded, record && record->isBrakeUpgraded,
                            record && record->isHandlingUpgraded};
    for (std::size_t i = 0; i < 3 && i < ui->upgradeIconImgs.size(); ++i) {
        if (engine::UiImage* icon = ui->upgradeIconImgs[i].get()) icon->color = bought[i] ? kUpgradeBought : kUpgradeOpen;
    }
    for (std::size_t i = 0; i < 3 && i < upgradePriceTexts.size(); ++i) {
        if (engine::Text* price = upgradePriceTexts[i].get())
            price->text = bought[i] ? StringExtension::Translate(runtime(), "bought") : std::to_string(kUpgradePrices[i]);
    }
}

// Stepping onto an owned car selects it at once. A locked car leaves ownedCarIndex alone, so
// UpdateCurrentCarAtMenu can go back to the last owned one.
void Garage::showOwnership() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (CheckIfOwnedCar(carIndex)) {
        setShown(ui->buyCarObject, false);
        setShown(ui->topButtonsObject, true);
        ownedCarIndex = carIndex;
    } else {
        setShown(ui->buyCarObject, true);
        setShown(ui->topButtonsObject, false);
        Utilities::HideButtonsForBack(ui->garageTopButtons);
    }
}

// Steps through carOrder rather than through the car indices, so the display order can differ from
// the catalogue's. The current car is hidden while carIndex still names it.
void Garage::NextCar() {
    const int count = static_cast<int>(carOrder.size());
    if (carCount() == 0) return;
    if (carIndex >= 0 && std::size_t(carIndex) < cars.size()) setShown(cars[std::size_t(carIndex)], false);
    // A catalogue shorter than the order table skips the positions it has no car for.
    for (int tries = 0; tries < count; ++tries) {
        // Past the last position it wraps to the first: with 5 positions, 4 is followed by 0. A
        // position outside the table also restarts at 0.
        carOrderIndex = carOrderIndex + 1 >= count || carOrderIndex < 0 ? 0 : carOrderIndex + 1;
        if (carOrder[std::size_t(carOrderIndex)] < carCount()) break;
    }
    carIndex = carOrder[std::size_t(carOrderIndex)];
    showCar(carIndex);
    // The refresh selects the new car's rim and colour by itself, so their sounds are held back
    // and only the button sound plays.
    rimSoundAtStart = false;
    colorSoundAtStart = false;
    UpdateCurrentCarValues(carIndex);
    SoundManager::ButtonSound();
}

// The mirror of NextCar, with the same hiding, skipping and silencing.
void Garage::PreviousCar() {
    const int count = static_cast<int>(carOrder.size());
    if (carCount() == 0) return;
    if (carIndex >= 0 && std::size_t(carIndex) < cars.size()) setShown(cars[std::size_t(carIndex)], false);
    for (int tries = 0; tries < count; ++tries) {
        // Before the first position it wraps to the last: with 5 positions, 0 is followed by 4. A
        // position beyond the table also goes to the last.
        carOrderIndex = carOrderIndex - 1 < 0 || carOrderIndex >= count ? count - 1 : carOrderIndex - 1;
        if (carOrder[std::size_t(carOrderIndex)] < carCount()) break;
    }
    carIndex = carOrder[std::size_t(carOrderIndex)];
    showCar(carIndex);
    rimSoundAtStart = false;
    colorSoundAtStart = false;
    UpdateCurrentCarValues(carIndex);
    SoundManager::ButtonSound();
}

// Tries rim a on the car and settles whether it is fitted or offered. An owned rim goes into the
// record, in memory only; a priced one not yet owned is just shown, with its buy button.
void Garage::SelectRim(int a) {
    if (a < 0 || a >= Utilities::kSlots) {
        runtime().log().warning("garage: there is no rim " + std::to_string(a));
        return;
    }
    UIManager* ui = UIManager::instance.get();
    fitRim(a);
    if (ui) Utilities::SelectRim(a, ui->garageTopButtons);
    // A rim with no catalogue price cannot be offered, so its buy button stays hidden even when it
    // is not owned.
    const bool priced = carData && std::size_t(a) < carData->rimPrices.size();
    if (CheckIfOwnedRim(carIndex, a) || !priced) {
        if (ui) setShown(ui->buyRimObject, false);
        // Ownership is tested again because an unpriced rim reaches this branch too, and it must
        // not be stored unless owned.
        if (CarDataSlots* record = slot(carIndex); record && CheckIfOwnedRim(carIndex, a))
            record->rimIndex = std::uint8_t(a);
    } else {
        if (ui) setShown(ui->buyRimObject, true);
        if (engine::Text* label = rimPriceText.get())
            label->text = StringExtension::Translate(runtime(), "buy") + " " + std::to_string(carData->rimPrices[std::size_t(a)]);
    }
    // The first selection after the flag is cleared is silent and sets it again, so the player's
    // own next choice is heard.
    if (rimSoundAtStart) {
        if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayRimSound();
    }
    rimSoundAtStart = true;
    // Kept for rims not owned as well: BuyRim takes the rim to sell from here.
    currentRimIndex = a;
}

// The paint counterpart of SelectRim. It colours the material of the car on show, and stores the
// colour in the record only if it is owned.
void Garage::SelectColor(int a) {
    if (a < 0 || a >= Utilities::kSlots) {
        runtime().log().warning("garage: there is no colour " + std::to_string(a));
        return;
    }
    UIManager* ui = UIManager::instance.get();
    engine::Material* paint = nullptr;
    // Without a catalogue entry for this car the paint stays null, and it is passed on like that.
    if (carData && carIndex >= 0 && std::size_t(carIndex) < carData->carFeatures.size())
        paint = carData->carFeatures[std::size_t(carIndex)].carMaterial.get();
    // Painted even when not owned: a preview, until the next refresh paints the fitted colour.
    if (ui) {
        Utilities::SelectColor(a, paint, ui->garageTopButtons);
    } else {
        Utilities::SelectColor(a, paint, {});
    }
    if (CheckIfOwnedColor(carIndex, a)) {
        if (ui) setShown(ui->buyColorObject, false);
        if (CarDataSlots* record = slot(carIndex)) record->colorIndex = std::uint8_t(a);
    } else {
        // Unlike rims, colours share a single price, so every one not owned is offered; without a
        // catalogue the label shows 0.
        if (ui) setShown(ui->buyColorObject, true);
        if (engine::Text* label = colorPriceText.get())
            label->text = StringExtension::Translate(runtime(), "buy") + " " + std::to_string(carData ? carData->colorPrice : 0);
    }
    if (colorSoundAtStart) {
        if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayPaintSound();
    }
    colorSoundAtStart = true;
    // BuyColor sells the colour kept here, so it is set for a mere preview as well.
    currentColorIndex = a;
}

// The three tabs are numbered from 0 but their camera views from 1: rims are tab 0 with view 1,
// colours tab 1 with view 2, upgrades tab 2 with view 3. View 0 is the one UpdateCurrentCarAtMenu
// returns to.
void Garage::Rim() {
    if (UIManager* ui = UIManager::instance.get()) Utilities::HideOtherButtons(0, ui->garageTopButtons);
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySlideSound();
    showView(1);
}

void Garage::Colors() {
    if (UIManager* ui = UIManager::instance.get()) Utilities::HideOtherButtons(1, ui->garageTopButtons);
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySlideSound();
    showView(2);
}

void Garage::Upgrade() {
    if (UIManager* ui = UIManager::instance.get()) Utilities::HideOtherButtons(2, ui->garageTopButtons);
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySlideSound();
    showView(3);
}

// Without a showroom camera the tabs still switch and only the view stays put.
void Garage::showView(int view) {
    if (ShowroomCamera* camera = showroomCamera.get()) camera->ShowView(view);
}

// Returns the showroom to the selected car, dropping a locked car that was only being looked at.
// An index without a record or model falls back to car 0.
void Garage::UpdateCurrentCarAtMenu() {
    if (!slot(ownedCarIndex) || ownedCarIndex >= static_cast<int>(cars.size())) ownedCarIndex = 0;
    if (carIndex != ownedCarIndex) {
        if (carIndex >= 0 && std::size_t(carIndex) < cars.size()) setShown(cars[std::size_t(carIndex)], false);
        showCar(ownedCarIndex);
        carIndex = ownedCarIndex;
        carOrderIndex = SetOrderIndex(carIndex);
    }
    // The refresh runs even when the car has not changed, because a rim or colour not owned may
    // still be on it; reselecting the stored ones takes the preview off without a sound.
    rimSoundAtStart = false;
    colorSoundAtStart = false;
    UpdateCurrentCarValues(carIndex);
    showView(0);
}

}  // namespace game
