/*
 * Asks the host for the mail name whenever the label is enabled, and shows the cleaned answer with
 * the domain added.
 */
#include "game/ads/EmailManager.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

// The message name must match the one onEnable passes to the host.
void EmailManager::Register(engine::TypeRegistry& types) {
    types.component<EmailManager>("EmailManager")
        .field("EmailNum", &EmailManager::EmailNum)
        .field("TestValue", &EmailManager::TestValue)
        .message("setEmail", &EmailManager::setEmail);
}

void EmailManager::onEnable() {
    AskHost("SetEmail", "setEmail");
    // An address to read, not a button to press.
    if (auto* button = object().getComponent<engine::Button>()) button->setEnabled(false);
}

void EmailManager::setEmail(const std::string& value) {
    if (HiddenBy(value)) return;
    const std::string local = PlainHostText(value, kLongestAnswer);
    // An answer that is empty once cleaned leaves the label's text alone; otherwise it would show
    // a bare domain.
    if (local.empty()) return;
    if (engine::Text* label = EmailNum.get()) label->text = local + kMailDomain;
}

}  // namespace game
