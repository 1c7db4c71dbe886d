/*
 * Turns device events into per-frame key state. Key and button changes wait in a queue until
 * `beginFrame` replays them in order, while axis values take effect at once. Gamepad buttons share
 * the key table under "pad:" names, so both kinds follow the same press and release rules.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string Input::normalise(std::string_view name) {
    std::string out(name);
    // `tolower` needs a value in the range of unsigned char; a plain negative char would be
    // undefined.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string Input::padKey(GamepadButton button) { return "pad:" + std::to_string(static_cast<int>(button)); }

void Input::pressKey(std::string_view name) { queue_.push_back({normalise(name), true}); }
void Input::releaseKey(std::string_view name) { queue_.push_back({normalise(name), false}); }
void Input::pressGamepadButton(GamepadButton button) { queue_.push_back({padKey(button), true}); }
void Input::releaseGamepadButton(GamepadButton button) { queue_.push_back({padKey(button), false}); }

void Input::setGamepadAxis(GamepadAxis axis, float value) {
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    axes_[static_cast<int>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

// Releases go through the queue, so the next frame still reports `wasReleased` for the keys held
// now. Axes have no such event and drop to zero immediately.
void Input::releaseAll() {
    for (auto& [name, state] : keys_) {
        if (state.held) queue_.push_back({name, false});
    }
    axes_.fill(0.0f);
}

void Input::beginFrame() {
    // Edges last one frame, so old ones are cleared before the queue is applied.
    for (auto& [name, state] : keys_) {
        state.pressed = false;
        state.released = false;
    }
    for (const Event& e : queue_) {
        KeyState& state = keys_[e.key];
        if (e.down) {
            if (!state.held) state.pressed = true;  // key repeat is not a new press
            // A release for a key that is not held falls through without an edge.
            state.held = true;
        } else if (state.held) {
            state.held = false;
            state.released = true;
        }
    }
    queue_.clear();
}

// A key that never had an event has no entry, and the readers treat the null as up.
const Input::KeyState* Input::find(std::string_view key) const {
    auto it = keys_.find(normalise(key));
    return it == keys_.end() ? nullptr : &it->second;
}

bool Input::isHeld(std::string_view key) const {
    const KeyState* s = find(key);
    return s && s->held;
}
bool Input::wasPressed(std::string_view key) const {
    const KeyState* s = find(key);
    return s && s->pressed;
}
bool Input::wasReleased(std::string_view key) const {
    const KeyState* s = find(key);
    return s && s->released;
}
bool Input::gamepadHeld(GamepadButton button) const { return isHeld(padKey(button)); }
bool Input::gamepadPressed(GamepadButton button) const { return wasPressed(padKey(button)); }

}  // namespace engine
