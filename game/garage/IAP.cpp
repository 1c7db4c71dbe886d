/*
 * Turns the store's buttons into grants on the current garage and announces them in the purchase
 * pop-up. Coin offers share one path, and the video offer joins it only after its reward callback.
 * Packs call the garage's own purchase methods, while the two lasting benefits set a flag on the
 * garage and then save. Without a garage a grant does nothing and shows no pop-up.
 */
#include "game/garage/IAP.h"

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/ads/ADManager.h"
#include "game/garage/Garage.h"
#include "game/shared/SoundManager.h"
#include "game/shared/UIManager.h"
#include "game/shared/Utilities.h"
#include "game/text/StringExtension.h"
#include "game/text/TextLookup.h"

namespace game {

void IAP::Register(engine::TypeRegistry& types) {
    types.component<IAP>("IAP")
        .operation("CoinsButton", &IAP::CoinsButton)
        .operation("PacksButton", &IAP::PacksButton)
        .operation("LowCoin", &IAP::LowCoin)
        .operation("MidCoin", &IAP::MidCoin)
        .operation("HighCoin", &IAP::HighCoin)
        .operation("VeryHighCoin", &IAP::VeryHighCoin)
        .operation("AllCars", &IAP::AllCars)
        .operation("StarterPack", &IAP::StarterPack)
        .operation("ThreexPack", &IAP::ThreexPack)
        .operation("RemoveAds", &IAP::RemoveAds);
}

// The two pages share one place: the packs slide out to the right as the coins come to 0.
// PacksButton does the reverse, sending the coins out to the left.
void IAP::CoinsButton() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (engine::RectTransform* packs = ui->packsRect.get()) Utilities::MoveXLinearOut(*packs, kPageAwayX);
    if (engine::RectTransform* coins = ui->coinsRect.get()) Utilities::MoveXEase(*coins, 0.0f);
}

void IAP::PacksButton() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (engine::RectTransform* coins = ui->coinsRect.get()) Utilities::MoveXLinearOut(*coins, -kPageAwayX);
    if (engine::RectTransform* packs = ui->packsRect.get()) Utilities::MoveXEase(*packs, 0.0f);
}

// The garage is checked before the pop-up, so the player is not told of coins that were not added.
void IAP::CoinOffer(std::int32_t amount) {
    Garage* garage = Garage::instance.get();
    if (!garage) return;
    garage->AddCoins(amount);
    ShowPurchased("purchasedCoin", std::to_string(amount));
}

void IAP::MidCoin() {
    // The reward runs later, when the host says the video was watched: the store may have been
    // left by then, so it finds the garage and the pop-up afresh instead of holding on to them.
    engine::Runtime* runtime = &this->runtime();
    // Only the runtime pointer is captured, not this store, which may be gone when the reward
    // arrives. The store found then pays through CoinOffer, like the other coin offers.
    ADManager::ShowAD(*runtime, ADName::GetCoinsVideo, [runtime] {
        if (IAP* store = runtime->findComponent<IAP>(true)) store->CoinOffer(kMidCoins);
        else runtime->log().warning("store: a video was watched with no store to pay its coins");
    });
}

void IAP::AllCars() {
    Garage* garage = Garage::instance.get();
    if (!garage) return;
    ShowPurchased("purchasedAllCars");
    garage->PurchaseAllCars();
}

void IAP::StarterPack() {
    Garage* garage = Garage::instance.get();
    if (!garage) return;
    ShowPurchased("purchasedStarter");
    garage->PurchaseStarter();
}

void IAP::ThreexPack() {
    Garage* garage = Garage::instance.get();
    if (!garage) return;
    // The flag is set before SaveGameData, so the save sees it; RemoveAds keeps the same order.
    garage->is3x = true;
    ShowPurchased("purchased3x");
    garage->SaveGameData();
}

void IAP::RemoveAds() {
    Garage* garage = Garage::instance.get();
    if (!garage) return;
    garage->removedAds = true;
    ShowPurchased("purchasedAds");
    garage->SaveGameData();
}

// Reads the garage's flag on every call, so a purchase counts from the next question on. Without a
// garage the answer is no.
bool IAP::AdsRemoved() const {
    const Garage* garage = Garage::instance.get();
    return garage && garage->removedAds;
}

// Only announces: callers make the grant themselves, so a missing UI costs the player the message
// and not the purchase.
void IAP::ShowPurchased(const std::string& key, const std::string& amount) {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (engine::Object* popUp = ui->purchasedPopUp.get()) popUp->setActive(true);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayPurchaseSound();
    std::string text = StringExtension::Translate(runtime(), key);
    // Packs pass no amount and use their text as it is. For coins the amount is put into the text,
    // and if that fails the unformatted text is shown.
    if (!amount.empty()) {
        const std::vector<std::string> values{amount};
        if (std::optional<std::string> formatted = FormatText(text, values)) text = *formatted;
    }
    if (engine::Text* label = ui->purchasedText.get()) label->text = text;
}

}  // namespace game
