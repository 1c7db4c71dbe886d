/*
 * Holds the player's choice of control, language, camera view and sound volume, and carries
 * changes to the settings store, the services and the labels. On start, SetUserPrefs loads the
 * stored values and UpdateTexts then fills the labels. The Next and Previous buttons move an index
 * field and hand it to the matching Select method, which stores it, sets the enum and refreshes
 * the text; volume goes through StepVolume instead. The labels sit at fixed places in UIManager's
 * texts: 0 control, 1 language, 2 camera view.
 */
#include "game/menu/Options.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shared/SoundManager.h"
#include "game/shared/UIManager.h"
#include "game/text/LocalizationService.h"

namespace game {

namespace {
// These are the highest valid indices, not counts. A new choice needs its limit raised here and a
// case in the matching key method.
constexpr int kLastControl = 2;
constexpr int kLastLanguage = 1;
constexpr int kLastCameraView = 2;

// Steps round the range 0 to last: with last = 2, a cursor of 1 gives 2 and a cursor of 2 gives 0.
int nextOf(int cursor, int last) { return cursor + 1 > last ? 0 : cursor + 1; }
// The same ring backwards: with last = 2, a cursor of 0 gives 2.
int previousOf(int cursor, int last) { return cursor - 1 < 0 ? last : cursor - 1; }

// The name the localization service is given, as opposed to LanguageKey, which names a label's
// text. Every value but 0 gives the second name, so callers check the range first.
const char* languageName(int value) { return value == 0 ? "English" : "Turkish"; }
}  // namespace

// The enums are exposed as plain integers. Their setters only cast and assign, with no range
// check, no saving and no label change; those belong to the Select operations.
void Options::Register(engine::TypeRegistry& types) {
    types.component<Options>("Options")
        .field("controlIndex", &Options::controlIndex)
        .field("languageIndex", &Options::languageIndex)
        .field("cameraViewIndex", &Options::cameraViewIndex)
        .field("soundVolume", &Options::soundVolume)
        .property<int>("control", [](const Options& o) { return static_cast<int>(o.control); },
                       [](Options& o, const int& v) { o.control = static_cast<Control>(v); })
        .property<int>("language", [](const Options& o) { return static_cast<int>(o.language); },
                       [](Options& o, const int& v) { o.language = static_cast<Language>(v); })
        .property<int>("cameraView", [](const Options& o) { return static_cast<int>(o.cameraView); },
                       [](Options& o, const int& v) { o.cameraView = static_cast<CameraView>(v); })
        .operation("NextControl", &Options::NextControl)
        .operation("PreviousControl", &Options::PreviousControl)
        .operation("NextLanguage", &Options::NextLanguage)
        .operation("PreviousLanguage", &Options::PreviousLanguage)
        .operation("NextCameraView", &Options::NextCameraView)
        .operation("PreviousCameraView", &Options::PreviousCameraView)
        .operation("SelectControl", &Options::SelectControl)
        .operation("SelectLanguage", &Options::SelectLanguage)
        .operation("SelectCameraView", &Options::SelectCameraView)
        .operation("SoundUp", &Options::SoundUp)
        .operation("SoundDown", &Options::SoundDown)
        .operation("SetUserPrefs", &Options::SetUserPrefs)
        .operation("UpdateTexts", &Options::UpdateTexts);
}

// Gives the key that SetLabel looks up, not the words shown. An unknown value gives an empty key.
const char* Options::ControlKey(int value) {
    switch (value) {
        case 0: return "steering";
        case 1: return "tilt";
        case 2: return "arrow";
        default: return "";
    }
}

const char* Options::LanguageKey(int value) {
    switch (value) {
        case 0: return "english";
        case 1: return "turkish";
        default: return "";
    }
}

const char* Options::CameraViewKey(int value) {
    switch (value) {
        case 0: return "backView";
        case 1: return "driverView";
        case 2: return "frontView";
        default: return "";
    }
}

void Options::start() {
    SetUserPrefs();
    UpdateTexts();
}

// Needs no Options object, so MainMenu can call it before the options panel has ever started. It
// sets the listener only and leaves the slider and soundVolume to SetUserPrefs.
void Options::ApplyStoredVolume(engine::Runtime& runtime) {
    const auto* store = runtime.service<engine::SettingsStore>();
    const float volume = store ? store->getFloat(kSoundKey, kDefaultSound) : kDefaultSound;
    if (auto* audio = runtime.service<engine::AudioSystem>()) audio->setListenerVolume(volume);
}

// Brings the slider and the listener into line with soundVolume without saving it, since the value
// has just come from the store.
void Options::ApplyVolume() {
    if (UIManager* ui = UIManager::instance.get()) {
        if (engine::Slider* slider = ui->soundSlider.get()) slider->setValue(soundVolume);
    }
    if (auto* audio = runtime().service<engine::AudioSystem>()) audio->setListenerVolume(soundVolume);
}

void Options::SetLabel(std::size_t index, const char* key) {
    UIManager* ui = UIManager::instance.get();
    // A scene with fewer labels than expected is accepted: an index past the end is skipped.
    if (!ui || index >= ui->texts.size()) return;
    engine::Text* label = ui->texts[index].get();
    LocalizationService* service = LocalizationService::Instance(runtime());
    if (label && service) label->text = service->GetTextByKey(key);
}

// Loads each option and applies it at once, falling back to the defaults when there is no settings
// store. The Select calls pass false so that loading makes no button sound.
void Options::SetUserPrefs() {
    auto* store = runtime().service<engine::SettingsStore>();
    soundVolume = store ? store->getFloat(kSoundKey, kDefaultSound) : kDefaultSound;
    ApplyVolume();
    // On a first run the default language is written down and flushed straight away, so the key
    // exists from then on. The other saves in this class do not flush.
    if (store && !store->has(kLanguageKey)) {
        store->setInt(kLanguageKey, kDefaultLanguage);
        store->flush();
    }
    languageIndex = store ? store->getInt(kLanguageKey, kDefaultLanguage) : kDefaultLanguage;
    // An unknown stored language leaves both the service and the enum as they were, although
    // languageIndex keeps the stored number.
    if (languageIndex == 0 || languageIndex == 1) {
        if (LocalizationService* service = LocalizationService::Instance(runtime()))
            service->SetLocalizationProperty(languageName(languageIndex));
        language = static_cast<Language>(languageIndex);
    }
    controlIndex = store ? store->getInt(kControlKey, kDefaultControl) : kDefaultControl;
    // Besides setting the enum and the label, this writes an index in range back to the store, so
    // a valid default becomes a stored value on the first start.
    SelectControl(controlIndex, false);
    cameraViewIndex = store ? store->getInt(kCameraViewKey, kDefaultCameraView) : kDefaultCameraView;
    SelectCameraView(cameraViewIndex, false);
}

void Options::SaveUserPref(const std::string& key, int value) {
    if (auto* store = runtime().service<engine::SettingsStore>()) store->setInt(key, value);
}

// An index out of range changes neither the store, the enum nor the label, but the button sound
// still plays when asked for.
void Options::SelectControl(int index, bool shouldPlay) {
    if (index >= 0 && index <= kLastControl) {
        SaveUserPref(kControlKey, index);
        control = static_cast<Control>(index);
        SetLabel(0, ControlKey(index));
    }
    if (shouldPlay) SoundManager::ButtonSound();
}

void Options::SelectCameraView(int index, bool shouldPlay) {
    if (index >= 0 && index <= kLastCameraView) {
        SaveUserPref(kCameraViewKey, index);
        cameraView = static_cast<CameraView>(index);
        SetLabel(2, CameraViewKey(index));
    }
    if (shouldPlay) SoundManager::ButtonSound();
}

void Options::SelectLanguage(int index, bool shouldPlay) {
    if (index >= 0 && index <= kLastLanguage) {
        SaveUserPref(kLanguageKey, index);
        language = static_cast<Language>(index);
        // The service must change language before UpdateTexts runs, because the labels take their
        // words from it.
        if (LocalizationService* service = LocalizationService::Instance(runtime()))
            service->SetLocalizationProperty(languageName(index));
        // All the labels are refreshed, not just the language one, since the control and camera
        // texts have to appear in the new language too.
        UpdateTexts();
    }
    if (shouldPlay) SoundManager::ButtonSound();
}

void Options::UpdateTexts() {
    SetLabel(1, LanguageKey(static_cast<int>(language)));
    SetLabel(0, ControlKey(static_cast<int>(control)));
    const char* camera = CameraViewKey(static_cast<int>(cameraView));
    // An empty key means a view outside the known three, and the label then keeps the text it has.
    if (*camera) SetLabel(2, camera);
}

// The assignment inside the call moves the index field before the choice is applied, so the next
// press carries on from there: from control 2, Next selects 0 and a further press selects 1.
void Options::NextControl() { SelectControl(controlIndex = nextOf(controlIndex, kLastControl), true); }
void Options::PreviousControl() { SelectControl(controlIndex = previousOf(controlIndex, kLastControl), true); }
void Options::NextLanguage() { SelectLanguage(languageIndex = nextOf(languageIndex, kLastLanguage), true); }
void Options::PreviousLanguage() { SelectLanguage(languageIndex = previousOf(languageIndex, kLastLanguage), true); }
void Options::NextCameraView() { SelectCameraView(cameraViewIndex = nextOf(cameraViewIndex, kLastCameraView), true); }
void Options::PreviousCameraView() {
    SelectCameraView(cameraViewIndex = previousOf(cameraViewIndex, kLastCameraView), true);
}

void Options::SoundUp() {
    // At full volume the press does nothing at all, not even a button sound.
    if (soundVolume < 1.0f) StepVolume(kSoundStep);
}

void Options::SoundDown() {
    // The lower stop is 0.1 rather than 0: from there down the button has no effect.
    if (soundVolume > 0.1f) StepVolume(-kSoundStep);
}

// Unlike ApplyVolume this also saves the new value, which ApplyStoredVolume and SetUserPrefs read
// back later. SoundUp and SoundDown check the limits before calling, as nothing is checked here.
void Options::StepVolume(float step) {
    soundVolume += step;
    if (UIManager* ui = UIManager::instance.get()) {
        if (engine::Slider* slider = ui->soundSlider.get()) slider->setValue(soundVolume);
    }
    SoundManager::ButtonSound();
    if (auto* audio = runtime().service<engine::AudioSystem>()) audio->setListenerVolume(soundVolume);
    if (auto* store = runtime().service<engine::SettingsStore>()) store->setFloat(kSoundKey, soundVolume);
}

}  // namespace game
