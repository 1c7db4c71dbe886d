#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Runtime;
class TypeRegistry;
}  // namespace engine

namespace game {

// The options panel: steering control, language, camera view and volume. Every choice is
// written at once to the settings store, under the keys the driving scene reads ("control",
// "cameraView", "sound"; "language" for the drift label), and read back when the component
// starts, which is when the options panel is first shown in a load of the menu.
class Options : public engine::Component {
public:
    enum class Control { Steering = 0, Tilt = 1, Arrow = 2 };
    enum class Language { English = 0, Turkish = 1 };
    enum class CameraView { BackView = 0, DriverView = 1, FrontView = 2 };

    static constexpr const char* kControlKey = "control";
    static constexpr const char* kLanguageKey = "language";
    static constexpr const char* kCameraViewKey = "cameraView";
    static constexpr const char* kSoundKey = "sound";
    static constexpr int kDefaultControl = 0;
    static constexpr int kDefaultLanguage = 1;  // a first start comes up in Turkish
    static constexpr int kDefaultCameraView = 0;
    static constexpr float kDefaultSound = 0.5f;
    // The float nearest 0.1; the volume steps in float arithmetic, so ten steps down from
    // full end just above zero rather than on it.
    static constexpr float kSoundStep = 0.1f;

    // The choices in force, changed only by the select operations.
    Control control = Control::Steering;
    Language language = Language::English;
    CameraView cameraView = CameraView::BackView;
    // The cursors the next and previous buttons move. They keep an out-of-range value that a
    // select ignored, so the next press goes on from there.
    int controlIndex = 0;
    int languageIndex = 0;
    int cameraViewIndex = 0;
    float soundVolume = kDefaultSound;

    static void Register(engine::TypeRegistry& types);

    void NextControl();
    void PreviousControl();
    void NextLanguage();
    void PreviousLanguage();
    void NextCameraView();
    void PreviousCameraView();
    void SelectControl(int index, bool shouldPlay);
    void SelectLanguage(int index, bool shouldPlay);
    void SelectCameraView(int index, bool shouldPlay);
    void SoundUp();
    void SoundDown();
    void SetUserPrefs();
    void UpdateTexts();
    void SaveUserPref(const std::string& key, int value);

    // The stored volume, for the listener, before the options panel has ever been opened.
    static void ApplyStoredVolume(engine::Runtime& runtime);
    // The text keys of the labels: "steering", "english", "backView" and their siblings; empty
    // for a value outside the enumeration.
    static const char* ControlKey(int value);
    static const char* LanguageKey(int value);
    static const char* CameraViewKey(int value);

protected:
    void start() override;

private:
    void ApplyVolume();
    // At a limit a press does nothing at all, not even the button sound: the callers check.
    void StepVolume(float step);
    void SetLabel(std::size_t index, const char* key);
};

}  // namespace game
