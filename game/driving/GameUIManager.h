#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/VehicleAudio.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The driving scene's interface: the control group of the stored steering method, the pedal,
// gear, handbrake and arrow handlers (press and release in pairs), the turn signals with their
// blinking lamps and sound, the direction prompts the road sensors raise, and the panels by
// index: 0 pause, 1 game over, 2 Career complete, 3 Checkpoint complete, 4 Drift complete.
class GameUIManager : public engine::Component {
public:
    static inline engine::Handle<GameUIManager> instance;

    std::vector<engine::Handle<engine::Object>> controls;   // 0 wheel, 1 tilt, 2 arrows
    std::vector<engine::Handle<engine::Object>> gameEndUI;  // panels by index
    engine::Handle<engine::Object> controlCanvas;
    engine::Handle<engine::Button> signalRightButton;
    engine::Handle<engine::Button> signalLeftButton;
    engine::Handle<engine::Text> gameOverReason;
    engine::Handle<engine::Text> trafficLightTxt, signalTxt, bonusTxt, totalTxt;
    engine::Handle<engine::Text> collectedItems, bonusTxtCp, totalTxtCp;
    engine::Handle<engine::Text> pointDrift, bonusTxtDrift, totalTxtDrift;
    engine::Handle<engine::Text> driftText;
    engine::Handle<engine::RectTransform> moveForwardRect;
    engine::Handle<engine::RectTransform> moveRightLeftRect;
    engine::Handle<engine::RectTransform> object3x;
    engine::Handle<engine::Object> timer;
    engine::Handle<engine::Button> resetCar;
    const double signalDelay = 0.4;  // blink half-period, seconds of game time
    engine::Handle<engine::VehicleController> targetCar;
    engine::Handle<VehicleAudio> vehicleAudio;
    engine::Handle<engine::UiImage> signalRightImg, signalLeftImg;
    engine::Handle<engine::Object> turnRightLight, turnLeftLight;
    bool blinkRight = false, blinkLeft = false;
    bool buttonPressedRight = false, buttonPressedLeft = false;
    bool isRightImageOn = false, isLeftImageOn = false;
    bool gear = false;  // false: the gas pedal drives forward; true: backward

    static void Register(engine::TypeRegistry& types);

    void Gas();
    void GasOff();
    void Brake();
    void BrakeOff();
    void Handbrake();
    void HandbrakeOff();
    void GearD();
    void GearR();
    void ArrowRight();
    void ArrowRightOff();
    void ArrowLeft();
    void ArrowLeftOff();
    void SignalRight();
    void SignalLeft();
    void MoveForwardOn();
    void MoveForwardOff();
    // true means a LEFT turn: the one prompt picture is mirrored for it.
    void MoveRightLeftOn(bool rightOrLeft);
    void MoveRightLeftOff();
    void TurnOffSignals();
    void ResetCarInput();
    void NormalizeTime();
    void SetSound();
    void OnTurnLeft(bool isTurning);
    void OnTurnRight(bool isTurning);
    void SetController();

    // Panel 0 over a frozen game (time scale 0, audio paused); nothing without a panel 0.
    void Pause();
    // Only while paused: panel 0 away, the game running again.
    void Resume();
    // Every way out of the drive runs the next scene unpaused at time scale 1.
    void MainMenu();
    void Restart();
    // The next level of the mode, or the menu after the last one.
    void NextLevelCareer();
    void NextLevelCp();
    // An end panel over a world that keeps running: controls hidden, time and sound untouched.
    void ShowGameEndMenu(int index);
    // One of panels 1 to 4 shows: the drive is over, so there is nothing to pause.
    bool endPanelShown() const;
    // The result lines; counts read "3 x 10". Totals arrive already tripled for the triple
    // pack, which also brings the badge in.
    void SetScores(int trafficLigth, int signal, int levelBonus, int total);
    void SetScores(int collectedItem, int levelBonus, int total);
    void SetDriftScores(int driftPoint, int bonus, int total);
    // 1.5 s of game time after the scores, the badge shows and slides to x = -75.
    engine::Routine Bring3x();

    // Grow the drift label's object to full size or shrink it away over half a second of game
    // time. The drift counter calls one of them every frame: each starts over from the
    // current scale, so the label settles at the size asked for last.
    void ScaleUpText();
    void ScaleDownText();

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine LightBlinkLeft(engine::Handle<engine::Object> blinkingLight);
    engine::Routine LightBlinkRight(engine::Handle<engine::Object> blinkingLight);
    void movePromptY(engine::Handle<engine::RectTransform> prompt, float y);
    engine::Object* panel(int index) const;
    void bringBadgeIfTripled();
    void loadScene(int buildIndex);
    void scaleDriftText(glm::vec3 to);

    engine::TweenId driftTextTween_;
};

}  // namespace game
