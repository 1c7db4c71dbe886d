/*
 * Carries out what the on-screen driving controls ask for: it writes the shared pedal and arrow
 * values, blinks the turn signals, slides the direction prompts and applies the control and sound
 * settings. A prompt arms a flag for its side, a signal button sets a pressed flag, and update()
 * awards a point when both are set for the same side. Each blink is a routine that runs until its
 * blink flag is cleared or its lamp is gone, so switching a signal off means clearing that flag.
 * awake() keeps a single shared instance, and start() gathers the lamps, icons and car.
 */
#include "game/driving/GameUIManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"
#include "game/ads/ADManager.h"
#include "game/driving/ArrowControl.h"
#include "game/driving/ScoreKeeper.h"
#include "game/driving/Steering.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/driving/VehicleVisualEffects.h"

namespace game {

namespace {
constexpr engine::Color kIconOff = engine::Color::rgba8(255, 255, 255);
constexpr engine::Color kIconOn = engine::Color::rgba8(0, 255, 0);
// Anchored y positions of a prompt: it comes down from 100 to -10 to show and goes back up to
// hide, 110 units in 0.4 s.
constexpr float kPromptShownY = -10.0f;
constexpr float kPromptHiddenY = 100.0f;
constexpr float kPromptSeconds = 0.4f;

// The second image in hierarchy order under a button: the button's own image comes first, the
// arrow icon on it second.
engine::Handle<engine::UiImage> iconOf(const engine::Handle<engine::Button>& button) {
    // Gives an empty handle when the button is gone or has fewer than two images; setIcon ignores
    // such a handle, so the lamp then blinks without an icon.
    engine::Button* b = button.get();
    if (!b) return {};
    auto images = b->object().getComponentsInChildren<engine::UiImage>(true);
    return images.size() > 1 ? engine::Handle<engine::UiImage>(images[1]) : engine::Handle<engine::UiImage>();
}

// Does nothing for a lamp that no longer exists, so callers need not check first.
void setLamp(const engine::Handle<engine::Object>& lamp, bool on) {
    if (engine::Object* o = lamp.get()) o->setActive(on);
}

void setIcon(const engine::Handle<engine::UiImage>& icon, engine::Color colour) {
    if (engine::UiImage* i = icon.get()) i->color = colour;
}
}  // namespace

// The strings are the lookup names. Operations are called by text, as DesktopControls does with
// "VehicleCameraController.NextCameraMode", so changing a string here breaks its callers without a
// compile error.
void GameUIManager::Register(engine::TypeRegistry& types) {
    types.component<GameUIManager>("GameUIManager")
        .field("controls", &GameUIManager::controls)
        .field("gameEndUI", &GameUIManager::gameEndUI)
        .field("controlCanvas", &GameUIManager::controlCanvas)
        .field("signalRightButton", &GameUIManager::signalRightButton)
        .field("signalLeftButton", &GameUIManager::signalLeftButton)
        .field("gameOverReason", &GameUIManager::gameOverReason)
        .field("trafficLightTxt", &GameUIManager::trafficLightTxt)
        .field("signalTxt", &GameUIManager::signalTxt)
        .field("bonusTxt", &GameUIManager::bonusTxt)
        .field("totalTxt", &GameUIManager::totalTxt)
        .field("collectedItems", &GameUIManager::collectedItems)
        .field("bonusTxtCp", &GameUIManager::bonusTxtCp)
        .field("totalTxtCp", &GameUIManager::totalTxtCp)
        .field("pointDrift", &GameUIManager::pointDrift)
        .field("bonusTxtDrift", &GameUIManager::bonusTxtDrift)
        .field("totalTxtDrift", &GameUIManager::totalTxtDrift)
        .field("driftText", &GameUIManager::driftText)
        .field("moveForwardRect", &GameUIManager::moveForwardRect)
        .field("moveRightLeftRect", &GameUIManager::moveRightLeftRect)
        .field("object3x", &GameUIManager::object3x)
        .field("timer", &GameUIManager::timer)
        .field("resetCar", &GameUIManager::resetCar)
        .field("blinkRight", &GameUIManager::blinkRight)
        .field("blinkLeft", &GameUIManager::blinkLeft)
        .field("buttonPressedRight", &GameUIManager::buttonPressedRight)
        .field("buttonPressedLeft", &GameUIManager::buttonPressedLeft)
        .field("isRightImageOn", &GameUIManager::isRightImageOn)
        .field("isLeftImageOn", &GameUIManager::isLeftImageOn)
        .field("gear", &GameUIManager::gear)
        .operation("Gas", &GameUIManager::Gas)
        .operation("GasOff", &GameUIManager::GasOff)
        .operation("Brake", &GameUIManager::Brake)
        .operation("BrakeOff", &GameUIManager::BrakeOff)
        .operation("Handbrake", &GameUIManager::Handbrake)
        .operation("HandbrakeOff", &GameUIManager::HandbrakeOff)
        .operation("GearD", &GameUIManager::GearD)
        .operation("GearR", &GameUIManager::GearR)
        .operation("ArrowRight", &GameUIManager::ArrowRight)
        .operation("ArrowRightOff", &GameUIManager::ArrowRightOff)
        .operation("ArrowLeft", &GameUIManager::ArrowLeft)
        .operation("ArrowLeftOff", &GameUIManager::ArrowLeftOff)
        .operation("SignalRight", &GameUIManager::SignalRight)
        .operation("SignalLeft", &GameUIManager::SignalLeft)
        .operation("MoveForwardOn", &GameUIManager::MoveForwardOn)
        .operation("MoveForwardOff", &GameUIManager::MoveForwardOff)
        .operation("MoveRightLeftOff", &GameUIManager::MoveRightLeftOff)
        .operation("TurnOffSignals", &GameUIManager::TurnOffSignals)
        .operation("ResetCarInput", &GameUIManager::ResetCarInput)
        .operation("NormalizeTime", &GameUIManager::NormalizeTime)
        .operation("SetSound", &GameUIManager::SetSound)
        .operation("SetController", &GameUIManager::SetController)
        .operation("Pause", &GameUIManager::Pause)
        .operation("Resume", &GameUIManager::Resume)
        .operation("MainMenu", &GameUIManager::MainMenu)
        .operation("Restart", &GameUIManager::Restart)
        .operation("NextLevelCareer", &GameUIManager::NextLevelCareer)
        .operation("NextLevelCp", &GameUIManager::NextLevelCp);
}

void GameUIManager::awake() {
    // The first manager to wake keeps the place. A later one destroys its whole object, not just
    // this component, and returns before it can replace the shared handle.
    if (instance) {
        runtime().destroy(object());
        return;
    }
    instance = engine::Handle<GameUIManager>(this);
}

void GameUIManager::start() {
    // These flags are registered fields and may come in with other values, so they are cleared
    // before update() can score on them.
    buttonPressedRight = buttonPressedLeft = false;
    isRightImageOn = isLeftImageOn = false;
    if (VehicleVisualEffects* effects = VehicleVisualEffects::instance.get()) {
        turnLeftLight = effects->signalLeft;
        turnRightLight = effects->signalRight;
    }
    // The blink routines flip whatever state the lamp is in, so both must start dark for the first
    // flip to light them.
    setLamp(turnLeftLight, false);
    setLamp(turnRightLight, false);
    signalRightImg = iconOf(signalRightButton);
    signalLeftImg = iconOf(signalLeftButton);
    targetCar = engine::Handle<engine::VehicleController>(runtime().findComponent<engine::VehicleController>());
    // Without a car the audio handle stays empty and the signals work silently.
    if (engine::VehicleController* car = targetCar.get())
        vehicleAudio = engine::Handle<VehicleAudio>(car->object().getComponent<VehicleAudio>());
    SetController();
    ADManager::Instance(runtime()).AutoAdStart();
}

void GameUIManager::SetController() {
    const auto* store = runtime().service<engine::SettingsStore>();
    // A missing setting and a missing store both give 0, the first control group.
    const int control = store ? store->getInt("control", 0) : 0;
    engine::Object* group = nullptr;
    // Settings 1 and 2 move the signal buttons to x 130 and 30 at y 125 and pick the group with
    // the same index. Any other value, 0 or 7 alike, falls through to the first group.
    if (control == 1 || control == 2) {
        if (engine::Button* b = signalRightButton.get())
            if (auto* rect = b->object().getComponent<engine::RectTransform>()) rect->anchoredPosition = {130.0f, 125.0f};
        if (engine::Button* b = signalLeftButton.get())
            if (auto* rect = b->object().getComponent<engine::RectTransform>()) rect->anchoredPosition = {30.0f, 125.0f};
        // Guards against a short list: setting 2 with only two groups picks none, and nothing is
        // switched on.
        if (static_cast<std::size_t>(control) < controls.size()) group = controls[static_cast<std::size_t>(control)].get();
    } else if (!controls.empty()) {
        group = controls[0].get();
    }
    if (group) group->setActive(true);
}

void GameUIManager::update() {
    // The point goes to the level rules; without them the prompt is still answered once.
    ScoreKeeper* rules = ScoreKeeper::Of(runtime());
    // Clearing the prompt flag makes one prompt worth one point, however long the signal stays on.
    // A signal already on when the prompt appears counts at once.
    if (isLeftImageOn && buttonPressedLeft) {
        if (rules) rules->AddSignalPoint();
        isLeftImageOn = false;
    }
    if (isRightImageOn && buttonPressedRight) {
        if (rules) rules->AddSignalPoint();
        isRightImageOn = false;
    }
}

// ---- pedals and gear

void GameUIManager::Gas() {
    if (gear)
        VehicleStandardInput::gasBack = 1.0f;
    else
        VehicleStandardInput::gas = 1.0f;
}
// Clears both values because the gear may change while the pedal is down: a press that set gasBack
// would otherwise stay at 1 if the release cleared only gas.
void GameUIManager::GasOff() {
    VehicleStandardInput::gas = 0.0f;
    VehicleStandardInput::gasBack = 0.0f;
}
void GameUIManager::Brake() { VehicleStandardInput::brake = 1.0f; }
void GameUIManager::BrakeOff() { VehicleStandardInput::brake = 0.0f; }
void GameUIManager::Handbrake() { VehicleStandardInput::handbrake = 1.0f; }
void GameUIManager::HandbrakeOff() { VehicleStandardInput::handbrake = 0.0f; }
void GameUIManager::GearD() { gear = true; }
void GameUIManager::GearR() { gear = false; }

void GameUIManager::ArrowRight() { ArrowControl::right = true; }
void GameUIManager::ArrowRightOff() {
    ArrowControl::right = false;
    // Marks the release. DesktopControls treats right2 as steering still in progress, so it goes
    // on stepping the wheel after the button is up.
    ArrowControl::right2 = true;
}
void GameUIManager::ArrowLeft() { ArrowControl::left = true; }
void GameUIManager::ArrowLeftOff() {
    ArrowControl::left = false;
    ArrowControl::left2 = true;
}

// Writes the static values directly, so it needs no car or bridge. A gas key still held does not
// put its 1 back, since DesktopControls writes gas only when the key goes down.
void GameUIManager::ResetCarInput() {
    Steering::wheelAngle = 0.0f;
    VehicleStandardInput::gas = VehicleStandardInput::gasBack = 0.0f;
    VehicleStandardInput::brake = VehicleStandardInput::handbrake = 0.0f;
}

// ---- turn signals

void GameUIManager::SignalRight() {
    // Each press flips this side. The new state goes to the lamp first, then the other side is
    // cancelled and the sound follows.
    const bool old = buttonPressedRight;
    buttonPressedRight = !old;
    OnTurnRight(!old);
    if (buttonPressedRight) {
        // Only one side may signal at a time. Clearing blinkLeft does not darken the left lamp
        // here; its routine sees the flag when it next wakes, up to signalDelay later, and turns
        // lamp and icon off itself.
        blinkLeft = false;
        buttonPressedLeft = false;
        if (VehicleAudio* audio = vehicleAudio.get()) audio->PlaySignalSound();
    } else if (VehicleAudio* audio = vehicleAudio.get()) {
        audio->StopSignalSound();
    }
}

void GameUIManager::SignalLeft() {
    const bool old = buttonPressedLeft;
    buttonPressedLeft = !old;
    OnTurnLeft(!old);
    if (buttonPressedLeft) {
        // Ends the right side's blink in the same delayed way, through its routine.
        blinkRight = false;
        buttonPressedRight = false;
        if (VehicleAudio* audio = vehicleAudio.get()) audio->PlaySignalSound();
    } else if (VehicleAudio* audio = vehicleAudio.get()) {
        audio->StopSignalSound();
    }
}

void GameUIManager::OnTurnRight(bool isTurning) {
    // Without a lamp nothing blinks, but SignalRight() has already set the pressed flag, so a
    // prompt can still be answered.
    if (!turnRightLight) return;
    if (isTurning) {
        startRoutine(LightBlinkRight(turnRightLight));
    } else {
        // The lamp goes dark at once, while the icon waits for the routine to wake and find the
        // flag cleared.
        blinkRight = false;
        setLamp(turnRightLight, false);
    }
}

void GameUIManager::OnTurnLeft(bool isTurning) {
    if (!turnLeftLight) return;
    if (isTurning) {
        startRoutine(LightBlinkLeft(turnLeftLight));
    } else {
        blinkLeft = false;
        setLamp(turnLeftLight, false);
    }
}

// Takes the handle by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine GameUIManager::LightBlinkRight(engine::Handle<engine::Object> blinkingLight) {
    blinkRight = true;
    while (true) {
        // Looked up again on every pass, since the lamp may have been destroyed during the wait.
        engine::Object* lamp = blinkingLight.get();
        if (!blinkRight || !lamp) {
            setLamp(blinkingLight, false);
            setIcon(signalRightImg, kIconOff);
            co_return;
        }
        // The next state comes from the lamp itself and the icon copies it, so the two stay in
        // step.
        const bool nowOn = !lamp->activeSelf();
        lamp->setActive(nowOn);
        setIcon(signalRightImg, nowOn ? kIconOn : kIconOff);
        co_await engine::Wait::seconds(signalDelay);
    }
}

// The left counterpart, with its own stop flag and icon, so ending one side leaves the other's
// routine alone.
engine::Routine GameUIManager::LightBlinkLeft(engine::Handle<engine::Object> blinkingLight) {
    blinkLeft = true;
    while (true) {
        engine::Object* lamp = blinkingLight.get();
        if (!blinkLeft || !lamp) {
            setLamp(blinkingLight, false);
            setIcon(signalLeftImg, kIconOff);
            co_return;
        }
        // From a dark lamp the passes run on, off, on, with signalDelay seconds between them.
        const bool nowOn = !lamp->activeSelf();
        lamp->setActive(nowOn);
        setIcon(signalLeftImg, nowOn ? kIconOn : kIconOff);
        co_await engine::Wait::seconds(signalDelay);
    }
}

void GameUIManager::TurnOffSignals() {
    if (buttonPressedLeft) {
        OnTurnLeft(false);
        if (VehicleAudio* audio = vehicleAudio.get()) audio->StopSignalSound();
    }
    if (buttonPressedRight) {
        OnTurnRight(false);
        if (VehicleAudio* audio = vehicleAudio.get()) audio->StopSignalSound();
    }
}

// ---- direction prompts

void GameUIManager::movePromptY(engine::Handle<engine::RectTransform> prompt, float y) {
    engine::RectTransform* rect = prompt.get();
    if (!rect) return;
    auto* driver = runtime().service<engine::TweenDriver>();
    if (!driver) {
        // Without a tween driver the prompt jumps straight to its place, so it still ends up shown
        // or hidden.
        rect->anchoredPosition.y = y;
        return;
    }
    engine::TweenDef def;
    def.durationSeconds = kPromptSeconds;
    // Starts from the current height, so a prompt called back halfway, say at 45, moves on from
    // there without a jump. The setter captures the handle, not the pointer, because the prompt
    // may be destroyed during the 0.4 s; aliveWhile ties the tween to the same handle.
    driver->tweens().tween(
        rect->anchoredPosition.y, y,
        [prompt](float value) {
            if (engine::RectTransform* r = prompt.get()) r->anchoredPosition.y = value;
        },
        engine::aliveWhile(def, prompt));
}

// Only moves the prompt; unlike the right and left prompt it arms no flag, so no signal is
// expected.
void GameUIManager::MoveForwardOn() { movePromptY(moveForwardRect, kPromptShownY); }
void GameUIManager::MoveForwardOff() { movePromptY(moveForwardRect, kPromptHiddenY); }

void GameUIManager::MoveRightLeftOn(bool rightOrLeft) {
    if (engine::RectTransform* rect = moveRightLeftRect.get()) {
        // One image serves both directions: true turns it half round about the vertical axis, and
        // false restores the identity rotation, whose w comes first in glm::quat.
        rect->object().transform().setRotation(rightOrLeft ? engine::Transform::fromEulerDegrees({0.0f, 180.0f, 0.0f})
                                                           : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Arms exactly one side, true for left and false for right, so signalling the wrong way earns
    // nothing.
    isRightImageOn = !rightOrLeft;
    isLeftImageOn = rightOrLeft;
    movePromptY(moveRightLeftRect, kPromptShownY);
}

void GameUIManager::MoveRightLeftOff() {
    // Disarmed before the slide begins, so a signal given while the prompt is still moving away no
    // longer scores.
    isRightImageOn = isLeftImageOn = false;
    movePromptY(moveRightLeftRect, kPromptHiddenY);
}

// ---- time and sound

void GameUIManager::NormalizeTime() {
    if (auto* audio = runtime().service<engine::AudioSystem>()) audio->setPaused(false);
    // Back to normal speed. DesktopControls reads a scale of 0 or less as paused, so after this
    // its pause key pauses again.
    runtime().time().timeScale = 1.0f;
}

void GameUIManager::SetSound() {
    const auto* store = runtime().service<engine::SettingsStore>();
    // The half volume stands in both for a setting never saved and for a missing store.
    const float volume = store ? store->getFloat("sound", 0.5f) : 0.5f;
    if (auto* audio = runtime().service<engine::AudioSystem>()) audio->setListenerVolume(volume);
}

}  // namespace game
