#pragma once

#include <cstdint>
#include <string>

#include "game/ads/RemovedAdsSource.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The store panel: two pages of offers, each granted at once on its button and named in the
// purchase pop-up; the 100,000 coins come only once a rewarded video has been watched. The store
// keeps nothing itself: every grant goes through the garage, which shows and saves it. While
// the menu runs it also tells the advert front whether adverts are removed, so a purchase
// counts from the moment it is made.
class IAP : public RemovedAdsSource {
public:
    static constexpr std::int32_t kLowCoins = 50000;
    static constexpr std::int32_t kMidCoins = 100000;  // the video's reward
    static constexpr std::int32_t kHighCoins = 250000;
    static constexpr std::int32_t kVeryHighCoins = 500000;
    // Where a page waits off screen, left of the coins page or right of the packs page.
    static constexpr float kPageAwayX = 800.0f;

    static void Register(engine::TypeRegistry& types);

    void CoinsButton();
    void PacksButton();

    void LowCoin() { CoinOffer(kLowCoins); }
    void MidCoin();
    void HighCoin() { CoinOffer(kHighCoins); }
    void VeryHighCoin() { CoinOffer(kVeryHighCoins); }
    void AllCars();
    void StarterPack();
    void ThreexPack();
    void RemoveAds();

    bool AdsRemoved() const override;

protected:
    void awake() override { TakeCharge(); }
    void onDestroy() override { LetGo(); }

private:
    void CoinOffer(std::int32_t amount);
    // Shows the purchase pop-up with the text of `key` (a format of the amount for coins).
    void ShowPurchased(const std::string& key, const std::string& amount = {});
};

}  // namespace game
