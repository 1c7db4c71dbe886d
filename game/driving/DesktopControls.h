#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class Input;
class TypeRegistry;
}

namespace game {

class ArrowControl;
class GameUIManager;

// Keyboard and gamepad driving for desktop players. They write exactly the shared values the
// on-screen controls write (the pedals of VehicleStandardInput, the arrow flags, the wheel
// angle), so the rules cannot tell them apart:
//   W/Up, right trigger: gas          S/Down, left trigger: brake, then reverse once stopped
//   A/D, Left/Right, d-pad: steer at the arrow rate   left stick: steer in proportion
//   Space, pad A: handbrake   Q/E, shoulders: turn signals   R, pad X: reset (when shown)
//   C, pad Y: next camera view   Escape, Start: pause / resume
// A key releases only the value it set, so a finger on a pedal is never cut off by a key.
// Keep this component after the control groups in the scene: its late step runs after tilt's.
class DesktopControls : public engine::Component {
public:
    // Above this forward speed the brake key brakes; at or below it, it reverses.
    float reverseBelowMps = 0.5f;
    float stickDeadZone = 0.15f;
    // The object whose "VehicleCameraController.NextCameraMode" the camera key calls.
    engine::Handle<engine::Object> cameraController;

    static void Register(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    void pedals(const engine::Input& input);
    void steering(const engine::Input& input);
    void buttons(const engine::Input& input, GameUIManager* ui);
    bool keySteeringActive() const;

    bool gasOwned_ = false;
    bool brakeOwned_ = false;
    bool reverseOwned_ = false;
    bool handbrakeOwned_ = false;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool stickOwned_ = false;
    // Set when no arrow group runs: this component then steps the arrows itself and its late
    // step puts the result back over what the wheel's return or tilt wrote.
    bool steppingArrows_ = false;
    float keyAngle_ = 0.0f;
    engine::Handle<ArrowControl> arrowControl_;  // the scene's arrow group, shown or not
};

}  // namespace game
