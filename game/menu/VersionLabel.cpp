/*
 * Fills the label's localized format with the game's version, and shows the bare version when the
 * formatting yields no result.
 */
#include "game/menu/VersionLabel.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/text/LocalizationService.h"
#include "game/text/TextLookup.h"

namespace game {

void VersionLabel::Register(engine::TypeRegistry& types) {
    types.component<VersionLabel>("VersionLabel").field("Key", &VersionLabel::Key);
}

void VersionLabel::Localize() {
    // With no live localization service or no text object, the label keeps the text it has.
    if (!LocalizationService::IsLive() || !_textObject) return;
    LocalizationService* service = LocalizationService::Instance(runtime());
    if (!service) return;
    const std::string values[] = {kGameVersion};
    const std::optional<std::string> shown = FormatText(service->GetTextByKey(Key), values);
    SetTextValue(shown ? *shown : std::string(kGameVersion));
}

}  // namespace game
