#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The menu scene's references to its panels, pop-ups and labels, all set in the scene. It only
// holds them; the Parts that drive each one reach them through `instance`. The first one
// created registers and a later one is simply not registered.
class UIManager : public engine::Component {
public:
    static inline engine::Handle<UIManager> instance;

    // 0 main, 1 play, 2 garage, 3 options, 4 store, 5 gifts, 6 info.
    std::vector<engine::Handle<engine::RectTransform>> menuButtons;
    engine::Handle<engine::Text> playerCoinText;
    engine::Handle<engine::Object> quitPopUp;
    engine::Handle<engine::Object> purchasedPopUp;
    engine::Handle<engine::Text> purchasedText;
    // 0 rims, 1 colours, 2 upgrades; 3 rim marker, 4 colour marker.
    std::vector<engine::Handle<engine::RectTransform>> garageTopButtons;
    std::vector<engine::Handle<engine::Object>> rimLocks;
    std::vector<engine::Handle<engine::Object>> colorLocks;
    engine::Handle<engine::Object> topButtonsObject;
    engine::Handle<engine::Object> buyCarObject;
    engine::Handle<engine::Object> buyRimObject;
    engine::Handle<engine::Object> buyColorObject;
    engine::Handle<engine::Object> buyPopUpObject;
    engine::Handle<engine::Object> goToStorePopUp;
    std::vector<engine::Handle<engine::Slider>> carValues;
    std::vector<engine::Handle<engine::UiImage>> upgradeIconImgs;
    // Option value labels: 0 control, 1 language, 2 camera view.
    std::vector<engine::Handle<engine::Text>> texts;
    engine::Handle<engine::Slider> soundSlider;
    engine::Handle<engine::Object> fb;
    engine::Handle<engine::Object> yt;
    engine::Handle<engine::Object> insta;
    engine::Handle<engine::Object> notification;
    engine::Handle<engine::Text> earnedCoinText;
    engine::Handle<engine::RectTransform> coinsRect;
    engine::Handle<engine::RectTransform> packsRect;
    engine::Handle<engine::Object> loading;
    engine::Handle<engine::UiImage> loadingImg;

    static void Register(engine::TypeRegistry& types);

    // The panel of `menuButtons` at `index`, or nullptr when the scene has none there.
    engine::RectTransform* MenuPanel(int index) const;
    // True while the purchase message pop-up is shown: the mode buttons wait for it.
    static bool PurchasePopUpShown();

    void QuitGame();
    void CancelQuit();
    void PurchasedOk();
    // Open the game's pages in the browser, from the link set; they grant nothing.
    void Facebook();
    void Youtube();
    void Instagram();
    void PrivacyPolicy();

protected:
    void awake() override;
    void OpenLink(const std::string& address);
    // The quit question on Escape, unless a purchase is being confirmed.
    void update() override;
};

}  // namespace game
