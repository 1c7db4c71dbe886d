#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"

namespace engine {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

// Keyboard, device acceleration and gamepad state as the game reads it in a frame. Devices and
// the automation driver feed it through the same calls; what arrives between two frames is
// applied in order at the start of the next one, so a press and release between frames is still
// seen as pressed (and released) in that frame.
//
// Keys are named as SDL names them ("W", "Space", "Escape", "Left Ctrl"), compared without case.
class Input : public System {
public:
    // ---- feeding
    void pressKey(std::string_view name);
    void releaseKey(std::string_view name);
    // Device acceleration in units of g, as a phone reports it (x right, y up, z out of the screen).
    void setAcceleration(const glm::vec3& g) { acceleration_ = g; }
    void setGamepadAxis(GamepadAxis axis, float value);  // sticks −1..1, triggers 0..1
    void pressGamepadButton(GamepadButton button);
    void releaseGamepadButton(GamepadButton button);
    void setGamepadConnected(bool connected) { gamepadConnected_ = connected; }
    // Every key and button up (the window lost focus).
    void releaseAll();

    // ---- reading, in the frame
    bool isHeld(std::string_view key) const;
    bool wasPressed(std::string_view key) const;   // went down this frame
    bool wasReleased(std::string_view key) const;  // went up this frame
    glm::vec3 acceleration() const { return acceleration_; }
    bool gamepadConnected() const { return gamepadConnected_; }
    float gamepadAxis(GamepadAxis axis) const { return axes_[static_cast<int>(axis)]; }
    bool gamepadHeld(GamepadButton button) const;
    bool gamepadPressed(GamepadButton button) const;

    void input(Runtime&) override { beginFrame(); }
    // Applies what arrived since the last frame; the runtime calls it first thing in a frame.
    void beginFrame();

    static std::string normalise(std::string_view name);

private:
    struct Event {
        std::string key;  // "pad:<n>" for gamepad buttons
        bool down;
    };
    struct KeyState {
        bool held = false, pressed = false, released = false;
    };
    const KeyState* find(std::string_view key) const;
    static std::string padKey(GamepadButton button);

    std::vector<Event> queue_;
    std::unordered_map<std::string, KeyState> keys_;
    glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
    std::array<float, static_cast<int>(GamepadAxis::Count)> axes_{};
    bool gamepadConnected_ = false;
};

}  // namespace engine
