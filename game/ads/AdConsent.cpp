/*
 * Gets the player's advert consent and hands it to ADManager. start goes on only with a host that
 * asks; InitAdsAccordingToConsent then runs the callback at once or goes through ShowGdprDialog
 * and Choice, whose buttons store the answer first. The callback takes no argument and reads the
 * choice back with StoredConsent, so a fresh answer and an old one reach the host by the same
 * path.
 */
#include "game/ads/AdConsent.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/AdvertBridge.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/ADManager.h"

namespace game {

void AdConsent::Register(engine::TypeRegistry& types) {
    types.component<AdConsent>("AdConsent")
        .field("mModalDialogObject", &AdConsent::mModalDialogObject)
        .operation("ClosePanel", &AdConsent::ClosePanel);
}

void AdConsent::start() {
    auto* bridge = runtime().service<engine::AdvertBridge>();
    if (!bridge || !bridge->asksConsent()) return;
    engine::Handle<AdConsent> self(this);
    InitAdsAccordingToConsent([self] {
        if (AdConsent* consent = self.get())
            ADManager::Instance(consent->runtime()).ConsentToHost(StoredConsent(consent->runtime()));
    });
}

void AdConsent::InitAdsAccordingToConsent(Callback callback) {
    // Without a store the question is asked at each start, and StoredConsent reports a refusal
    // whichever button was pressed.
    const auto* store = runtime().service<engine::SettingsStore>();
    if (store && store->has(kAnsweredKey)) {
        if (callback) callback();
        return;
    }
    ShowGdprDialog(std::move(callback));
}

void AdConsent::ShowGdprDialog(Callback callback) {
    engine::Handle<AdConsent> self(this);
    // The answer is stored before the callback runs, so that what it starts reads the answer.
    auto answer = [self, callback](bool granted) {
        if (AdConsent* consent = self.get()) consent->WritePersonalizedAdsConsent(granted);
        if (callback) callback();
    };
    Choice([answer] { answer(true); }, [answer] { answer(false); });
}

void AdConsent::Choice(Callback okEvent, Callback cancelEvent) {
    // Returning here leaves the callback unrun, so the front goes on holding requests back from a
    // host that asks.
    if (!mModalDialogObject) {
        runtime().log().warning("consent: no dialog to ask with; nothing is asked");
        return;
    }
    engine::Object* dialog = runtime().instantiate(*mModalDialogObject);
    if (!dialog) return;
    dialogObject = engine::Handle<engine::Object>(dialog);
    std::vector<engine::Button*> buttons = dialog->getComponentsInChildren<engine::Button>(true);
    // The order of the buttons in the dialog decides their meaning: the first agrees, the second
    // refuses. A missing one leaves an empty handle, which bind skips.
    mOkButton = buttons.size() > 0 ? engine::Handle<engine::Button>(buttons[0]) : engine::Handle<engine::Button>();
    mCancelButton = buttons.size() > 1 ? engine::Handle<engine::Button>(buttons[1]) : engine::Handle<engine::Button>();
    engine::Handle<AdConsent> self(this);
    auto bind = [self](engine::Button* button, Callback action) {
        if (!button) return;
        // Earlier listeners are dropped, so that a click only closes the dialog and gives the
        // answer bound below.
        button->removeAllListeners();
        button->addListener([self] {
            if (AdConsent* consent = self.get()) consent->ClosePanel();
        });
        button->addListener(std::move(action));
        button->object().setActive(true);
    };
    bind(mOkButton.get(), std::move(okEvent));
    bind(mCancelButton.get(), std::move(cancelEvent));
}

void AdConsent::ClosePanel() {
    if (engine::Object* dialog = dialogObject.get()) dialog->setActive(false);
}

void AdConsent::WritePersonalizedAdsConsent(bool isGranted) {
    runtime().log().info(std::string("WritePersonalizedAdsConsent: ") + (isGranted ? "true" : "false"));
    auto* store = runtime().service<engine::SettingsStore>();
    if (!store) return;
    store->setInt(kChoiceKey, isGranted ? 1 : 0);
    store->setInt(kAnsweredKey, 1);
    store->flush();
}

bool AdConsent::StoredConsent(const engine::Runtime& runtime) {
    const auto* store = runtime.service<engine::SettingsStore>();
    // Only a stored 1 agrees: a missing key yields the default 0, and 0 == 1 is false.
    return store && store->getInt(kChoiceKey, 0) == 1;
}

}  // namespace game
