/*
 * Shares the menu scene's widget references through one static handle and answers the quit, link
 * and purchase-message buttons. Register binds the fields and button operations by name, awake
 * claims the handle, and update turns Escape into the quit pop-up, which QuitGame or CancelQuit
 * then answers. Services and scene references are looked up at each use and checked, because a run
 * or a scene may lack them.
 */
#include "game/shared/UIManager.h"

#include "engine/core/AppControl.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/io/LinkOpener.h"
#include "game/shared/LinkFromWeb.h"
#include "game/shared/SoundManager.h"

namespace game {

void UIManager::Register(engine::TypeRegistry& types) {
    types.component<UIManager>("UIManager")
        .field("menuButtons", &UIManager::menuButtons)
        .field("playerCoinText", &UIManager::playerCoinText)
        .field("quitPopUp", &UIManager::quitPopUp)
        .field("purchasedPopUp", &UIManager::purchasedPopUp)
        .field("purchasedText", &UIManager::purchasedText)
        .field("garageTopButtons", &UIManager::garageTopButtons)
        .field("rimLocks", &UIManager::rimLocks)
        .field("colorLocks", &UIManager::colorLocks)
        .field("topButtonsObject", &UIManager::topButtonsObject)
        .field("buyCarObject", &UIManager::buyCarObject)
        .field("buyRimObject", &UIManager::buyRimObject)
        .field("buyColorObject", &UIManager::buyColorObject)
        .field("buyPopUpObject", &UIManager::buyPopUpObject)
        .field("goToStorePopUp", &UIManager::goToStorePopUp)
        .field("carValues", &UIManager::carValues)
        .field("upgradeIconImgs", &UIManager::upgradeIconImgs)
        .field("texts", &UIManager::texts)
        .field("soundSlider", &UIManager::soundSlider)
        .field("fb", &UIManager::fb)
        .field("yt", &UIManager::yt)
        .field("insta", &UIManager::insta)
        .field("notification", &UIManager::notification)
        .field("earnedCoinText", &UIManager::earnedCoinText)
        .field("coinsRect", &UIManager::coinsRect)
        .field("packsRect", &UIManager::packsRect)
        .field("loading", &UIManager::loading)
        .field("loadingImg", &UIManager::loadingImg)
        .operation("QuitGame", &UIManager::QuitGame)
        .operation("CancelQuit", &UIManager::CancelQuit)
        .operation("PurchasedOk", &UIManager::PurchasedOk)
        .operation("Facebook", &UIManager::Facebook)
        .operation("Youtube", &UIManager::Youtube)
        .operation("Instagram", &UIManager::Instagram)
        .operation("PrivacyPolicy", &UIManager::PrivacyPolicy);
}

void UIManager::awake() {
    // A later component leaves the handle alone and stays alive, unlike a second SoundManager,
    // which destroys its own object.
    if (!instance) instance = this;
}

engine::RectTransform* UIManager::MenuPanel(int index) const {
    // With seven panels, index 6 is the last to pass and 7 gives nullptr; an empty handle within
    // the range gives nullptr too.
    if (index < 0 || std::size_t(index) >= menuButtons.size()) return nullptr;
    return menuButtons[std::size_t(index)].get();
}

// With no UIManager registered or no pop-up set, the answer is false, so nothing waits. An active
// pop-up under an inactive parent also counts as not shown.
bool UIManager::PurchasePopUpShown() {
    UIManager* ui = instance.get();
    if (!ui) return false;
    engine::Object* popUp = ui->purchasedPopUp.get();
    return popUp && popUp->activeInHierarchy();
}

void UIManager::update() {
    auto* input = runtime().service<engine::Input>();
    if (!input || !input->wasPressed("Escape")) return;
    // While the buy pop-up is visible, Escape has no effect at all, not even the sound; an unset
    // handle blocks nothing.
    engine::Object* confirming = buyPopUpObject.get();
    if (confirming && confirming->activeInHierarchy()) return;
    // Escape only opens the question: a second press leaves the pop-up active and repeats the
    // sound.
    if (engine::Object* popUp = quitPopUp.get()) popUp->setActive(true);
    SoundManager::ButtonSound();
}

void UIManager::QuitGame() {
    SoundManager::ButtonSound();
    if (auto* control = runtime().service<engine::AppControl>()) control->requestQuit();
}

void UIManager::CancelQuit() {
    SoundManager::ButtonSound();
    if (engine::Object* popUp = quitPopUp.get()) popUp->setActive(false);
}

// Shared by the four link buttons. A missing opener is logged instead of ignored, so a press that
// opens nothing leaves a trace.
void UIManager::OpenLink(const std::string& address) {
    if (auto* links = runtime().service<engine::LinkOpener>()) links->open(address);
    else runtime().log().warning("link: this run cannot open " + address);
}

void UIManager::Facebook() { OpenLink(LinkFromWeb::facebook); }
void UIManager::Youtube() { OpenLink(LinkFromWeb::youtube); }
void UIManager::Instagram() { OpenLink(LinkFromWeb::instagram); }
void UIManager::PrivacyPolicy() { OpenLink(LinkFromWeb::privacyPolicy); }

void UIManager::PurchasedOk() {
    if (engine::Object* popUp = purchasedPopUp.get()) popUp->setActive(false);
}

}  // namespace game
