#pragma once

#include <functional>
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace engine {
class Runtime;
class TypeRegistry;
}  // namespace engine

namespace game {

// The question about personalised adverts, asked once: at the first start of the menu with a
// host that wants it, before any advert request reaches that host. The answer is stored ("gdpr"
// says it was given, "gdprConsent" what it was) and passed to the host at every later start,
// so a refusal holds for good.
class AdConsent : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kAnsweredKey = "gdpr";
    static constexpr const char* kChoiceKey = "gdprConsent";

    std::shared_ptr<engine::Template> mModalDialogObject;
    engine::Handle<engine::Object> dialogObject;
    engine::Handle<engine::Button> mOkButton;
    engine::Handle<engine::Button> mCancelButton;

    static void Register(engine::TypeRegistry& types);

    // Runs `callback` at once when the question was answered before, else after the answer.
    void InitAdsAccordingToConsent(Callback callback);
    void ShowGdprDialog(Callback callback);
    // Shows the dialog with its first button running `okEvent` and its second `cancelEvent`,
    // each after closing the dialog.
    void Choice(Callback okEvent, Callback cancelEvent);
    void ClosePanel();
    void WritePersonalizedAdsConsent(bool isGranted);

    // The answer stored; a refusal when there is none (an answer recorded before the choice
    // itself was kept counts as one too: nothing says the player agreed).
    static bool StoredConsent(const engine::Runtime& runtime);

protected:
    void start() override;
};

}  // namespace game
