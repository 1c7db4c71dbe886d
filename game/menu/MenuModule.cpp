/*
 * Makes the menu's component types known to the runtime's type registry and adds an automation
 * field that reports the player's options. The field reads the settings store and not the Options
 * component, so it needs no options panel in the scene.
 */
#include "game/menu/MenuModule.h"

#include "engine/core/Runtime.h"
#include "engine/prefs/SettingsStore.h"
#include "game/menu/IconRotate.h"
#include "game/menu/MainMenu.h"
#include "game/menu/Options.h"
#include "game/menu/VersionLabel.h"
#include "game/shared/SoundManager.h"
#include "game/shared/UIManager.h"

namespace game {

namespace {
// The four options as the store holds them (their defaults where absent), in both scenes.
nlohmann::ordered_json optionsState(const engine::Runtime& runtime) {
    const auto* store = runtime.service<engine::SettingsStore>();
    // This becomes a JSON null, which tells a missing store apart from a store that holds only
    // defaults.
    if (!store) return nullptr;
    return {{"control", store->getInt(Options::kControlKey, Options::kDefaultControl)},
            {"language", store->getInt(Options::kLanguageKey, Options::kDefaultLanguage)},
            {"cameraView", store->getInt(Options::kCameraViewKey, Options::kDefaultCameraView)},
            {"sound", store->getFloat(Options::kSoundKey, Options::kDefaultSound)}};
}
}  // namespace

void RegisterMenuModule(engine::Runtime& runtime) {
    UIManager::Register(runtime.types());
    SoundManager::Register(runtime.types());
    MainMenu::Register(runtime.types());
    Options::Register(runtime.types());
    IconRotate::Register(runtime.types());
    VersionLabel::Register(runtime.types());
    // The lambda holds the runtime by reference and reads the store afresh on each call, so the
    // runtime must outlive the field.
    runtime.automation().addField("options", [&runtime] { return optionsState(runtime); });
}

}  // namespace game
