#include "game/text/UILocalization.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/text/LocalizationService.h"
#include "game/text/TextLookup.h"

namespace game {

void UILocalization::Register(engine::TypeRegistry& types) {
    types.component<UILocalization>("UILocalization").field("Key", &UILocalization::Key);
}

void UILocalizationKeys::Register(engine::TypeRegistry& types) {
    types.component<UILocalizationKeys>("UILocalizationKeys")
        .field("Key", &UILocalizationKeys::Key)
        .field("Keys", &UILocalizationKeys::Keys)
        .operation("CreateLocalKeys", &UILocalizationKeys::CreateLocalKeys);
}

void UILocalization::start() {
    Initialize();
    Localize();
}

void UILocalization::Initialize() {
    if (LocalizationService* service = LocalizationService::Instance(runtime())) {
        // The handler reaches the label through a handle: a label is always unsubscribed before
        // it is freed, but a handle costs nothing and cannot dangle.
        engine::Handle<engine::Component> self(this);
        subscription_ = service->OnChangeLocalization.add([self] {
            if (auto* label = dynamic_cast<UILocalization*>(self.get())) label->Localize();
        });
    }
    _textObject = TextObject::FromObject(object());
}

void UILocalization::Localize() {
    if (!LocalizationService::IsLive() || !_textObject) return;
    LocalizationService* service = LocalizationService::Instance(runtime());
    if (!service) return;
    SetTextValue(service->GetTextByKey(Key));
}

void UILocalization::SetTextValue(const std::string& text) {
    if (_textObject) _textObject->SetText(ParceNewLine(text));
}

void UILocalization::onDestroy() {
    if (_textObject) _textObject->DropMeshText();
    _textObject.reset();
    // After the service is gone (the application ending) there is nothing to leave.
    if (LocalizationService::IsLive() && subscription_) {
        if (LocalizationService* service = LocalizationService::s_Instance.get()) {
            service->OnChangeLocalization.remove(*subscription_);
        }
    }
    subscription_.reset();
}

void UILocalizationKeys::Localize() {
    if (!LocalizationService::IsLive() || !_textObject) return;
    LocalizationService* service = LocalizationService::Instance(runtime());
    if (!service) return;
    std::vector<std::string> texts;
    texts.reserve(Keys.size());
    for (const std::string& key : Keys) texts.push_back(service->GetTextByKey(key));
    const std::optional<std::string> shown = FormatText(Key, texts);
    if (!shown) {
        // A format the keys cannot fill: keep what the label shows and say which label it is.
        runtime().log().warning("Label " + runtime().pathOf(object()) + ": format \"" + Key + "\" does not fit its " +
                                std::to_string(Keys.size()) + " keys");
        return;
    }
    SetTextValue(*shown);
}

void UILocalizationKeys::CreateLocalKeys() { Keys.resize(CountPlaceholders(Key)); }

}  // namespace game
