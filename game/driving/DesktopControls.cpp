/*
 * Turns key and gamepad state into writes on the shared pedal, arrow and wheel values. Each update
 * reads the input once and passes it through pedals, steering and buttons; lateUpdate then settles
 * the wheel angle, with the stick overriding the keys. The owned flags carry what this component
 * set from one frame to the next, so a release clears only that. Without an input service update
 * does nothing, and the flags keep their last state.
 */
#include "game/driving/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/driving/ArrowControl.h"
#include "game/driving/GameUIManager.h"
#include "game/driving/Steering.h"
#include "game/driving/VehicleStandardInput.h"

namespace game {

namespace {
using engine::GamepadAxis;
using engine::GamepadButton;

// The second key is optional; a null one is skipped before it reaches isHeld.
bool held(const engine::Input& in, const char* a, const char* b = nullptr) {
    return in.isHeld(a) || (b && in.isHeld(b));
}
bool pressed(const engine::Input& in, const char* key, GamepadButton pad) {
    return in.wasPressed(key) || in.gamepadPressed(pad);
}
// A missing pad reads as 0, the same as a centred stick or an untouched trigger, so callers can
// compare with a threshold straight away.
float padAxis(const engine::Input& in, GamepadAxis axis) {
    return in.gamepadConnected() ? in.gamepadAxis(axis) : 0.0f;
}
}  // namespace

void DesktopControls::Register(engine::TypeRegistry& types) {
    types.component<DesktopControls>("DesktopControls")
        .field("reverseBelowMps", &DesktopControls::reverseBelowMps)
        .field("stickDeadZone", &DesktopControls::stickDeadZone)
        .field("cameraController", &DesktopControls::cameraController);
}

void DesktopControls::start() {
    arrowControl_ = engine::Handle<ArrowControl>(runtime().findComponent<ArrowControl>(true));
}

void DesktopControls::update() {
    const engine::Input* input = runtime().service<engine::Input>();
    if (!input) return;
    pedals(*input);
    steering(*input);
    buttons(*input, GameUIManager::instance.get());
}

void DesktopControls::pedals(const engine::Input& in) {
    const bool gasHeld = held(in, "W", "Up") || padAxis(in, GamepadAxis::RightTrigger) > 0.1f;
    // Written only when the key goes down or comes up. While it stays down nothing is written, so
    // another control can change the gas in between and keep its value.
    if (gasHeld && !gasOwned_) VehicleStandardInput::gas = 1.0f;
    if (!gasHeld && gasOwned_) VehicleStandardInput::gas = 0.0f;
    gasOwned_ = gasHeld;

    const bool backHeld = held(in, "S", "Down") || padAxis(in, GamepadAxis::LeftTrigger) > 0.1f;
    if (backHeld) {
        // With no bridge or no car the speed stays 0, which is not above the default threshold, so
        // the key goes straight to reverse.
        float speed = 0.0f;
        if (VehicleStandardInput* bridge = VehicleStandardInput::instance.get())
            if (engine::VehicleController* car = bridge->target.get()) speed = car->forwardSpeed();
        // Once reversing, stay reversing until the key comes up, so the car does not flicker
        // between braking and reversing around the threshold.
        if (!reverseOwned_ && speed > reverseBelowMps) {
            VehicleStandardInput::brake = 1.0f;
            brakeOwned_ = true;
        } else {
            // The handover: at 10 m/s the key sets brake to 1; once the speed is down to 0.5 the
            // brake is let go here and gasBack takes over.
            if (brakeOwned_) VehicleStandardInput::brake = 0.0f;
            brakeOwned_ = false;
            VehicleStandardInput::gasBack = 1.0f;
            reverseOwned_ = true;
        }
    } else {
        if (brakeOwned_) VehicleStandardInput::brake = 0.0f;
        if (reverseOwned_) VehicleStandardInput::gasBack = 0.0f;
        brakeOwned_ = reverseOwned_ = false;
    }

    const bool handbrakeHeld = in.isHeld("Space") || in.gamepadHeld(GamepadButton::A);
    if (handbrakeHeld && !handbrakeOwned_) VehicleStandardInput::handbrake = 1.0f;
    if (!handbrakeHeld && handbrakeOwned_) VehicleStandardInput::handbrake = 0.0f;
    handbrakeOwned_ = handbrakeHeld;
}

void DesktopControls::steering(const engine::Input& in) {
    const bool left = held(in, "A", "Left") || in.gamepadHeld(GamepadButton::DpadLeft);
    const bool right = held(in, "D", "Right") || in.gamepadHeld(GamepadButton::DpadRight);
    // The same flags the arrow buttons write, with the same press and release steps.
    if (left && !leftHeld_) ArrowControl::left = true;
    // Releasing a key also raises left2, which keeps keySteeringActive() true after the key is up,
    // so the stepping below goes on for as long as that flag stays set.
    if (!left && leftHeld_) {
        ArrowControl::left = false;
        ArrowControl::left2 = true;
    }
    if (right && !rightHeld_) ArrowControl::right = true;
    if (!right && rightHeld_) {
        ArrowControl::right = false;
        ArrowControl::right2 = true;
    }
    leftHeld_ = left;
    rightHeld_ = right;

    const bool wasStepping = steppingArrows_;
    steppingArrows_ = false;
    const ArrowControl* arrows = arrowControl_.get();
    const bool arrowGroupRuns = arrows && arrows->isActiveAndEnabled();
    // Steps the arrows only when no active arrow group does so; otherwise they would move twice in
    // a frame.
    if (!arrowGroupRuns && keySteeringActive()) {
        // Carry on from our own value: the wheel's return may already have pulled at it this
        // frame, and that pull is undone in the late step anyway.
        if (wasStepping) Steering::wheelAngle = keyAngle_;
        ArrowControl::Step(runtime().time().deltaTime);
        keyAngle_ = Steering::wheelAngle;
        steppingArrows_ = true;
    }
}

bool DesktopControls::keySteeringActive() const {
    return ArrowControl::left || ArrowControl::left2 || ArrowControl::right || ArrowControl::right2;
}

void DesktopControls::lateUpdate() {
    // Comes before the stick, so a deflected stick replaces the key angle in the same frame.
    if (steppingArrows_) Steering::wheelAngle = keyAngle_;
    const engine::Input* input = runtime().service<engine::Input>();
    if (!input) return;
    const float stick = padAxis(*input, GamepadAxis::LeftX);
    // The dead zone cuts without rescaling: at the default 0.15 a reading of 0.1 is ignored, while
    // 0.5 gives half the maximum angle.
    if (std::fabs(stick) > stickDeadZone) {
        Steering::wheelAngle = std::clamp(stick, -1.0f, 1.0f) * Steering::maximumSteeringAngle;
        stickOwned_ = true;
    } else if (stickOwned_) {
        // Written once, on the frame the stick returns; after that stickOwned_ is false and the
        // wheel is left to the other controls.
        Steering::wheelAngle = 0.0f;  // a stick springs back by itself
        stickOwned_ = false;
    }
}

void DesktopControls::buttons(const engine::Input& in, GameUIManager* ui) {
    if (ui) {
        if (pressed(in, "Q", GamepadButton::LeftShoulder)) ui->SignalLeft();
        if (pressed(in, "E", GamepadButton::RightShoulder)) ui->SignalRight();
        if (pressed(in, "Escape", GamepadButton::Start)) {
            // A time scale of 0 is read as paused, so one key both pauses and resumes.
            if (runtime().time().timeScale <= 0.0f)
                ui->Resume();
            else if (!ui->endPanelShown())
                ui->Pause();
        }
        if (pressed(in, "R", GamepadButton::X)) {
            engine::Button* reset = ui->resetCar.get();
            if (reset && reset->object().activeInHierarchy())
                if (VehicleStandardInput* bridge = VehicleStandardInput::instance.get()) bridge->ResetCar();
        }
    }
    // Kept outside the ui check, so the view can be changed without a GameUIManager.
    if (pressed(in, "C", GamepadButton::Y)) {
        if (engine::Object* camera = cameraController.get())
            runtime().callOperation(*camera, "VehicleCameraController.NextCameraMode");
    }
}

}  // namespace game
