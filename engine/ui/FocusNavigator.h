#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/ui/FocusMoves.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Button;
class Component;
class FocusScope;
class Input;
class Runtime;
class ScrollList;
class UiSystem;

// A button the keyboard could reach now: active, interactable, inside an active FocusScope,
// its centre on the screen and not covered there.
struct Focusable {
    Handle<Button> button;
    Rect screen;  // pixels, y up
    Handle<FocusScope> scope;
};

// The keyboard and gamepad focus of the UI. There is always a focused button while any can be
// reached; the ring that shows it appears with the first key or pad press and hides again
// when a pointer presses. When the focused button can no longer be reached (its panel slid
// away, a dialog covers it) the focus waits until the screen holds still, then takes the first
// reachable button in the order of the screen tree: a new panel's first button, a dialog's
// first button. In a scrolling list the focus follows entries, not the recycled cells, and
// keeps the focused entry centred.
class FocusNavigator {
public:
    void update(Runtime& runtime, UiSystem& ui, const Input* input);
    void pointerPressed(Component* pressed);
    void reset();

    Button* focused() const;
    bool ringShown() const { return ringShown_; }
    // The ring around the focused button, when shown.
    void appendRing(std::vector<UiDrawItem>& out, glm::vec2 screenPixels) const;

private:
    enum class Command { None, Move, Press, Back };
    struct Commands {
        Command command = Command::None;
        FocusMove move = FocusMove::Next;
    };

    Commands read(const Input& input);
    void focus(Button* button);
    void followListEntry();
    int indexOfFocused(const std::vector<Focusable>& reachable) const;
    int firstInOrder(const std::vector<Focusable>& reachable) const;
    bool screenHeldStill(const std::vector<Focusable>& reachable);
    bool moveInList(FocusMove move);

    Handle<Button> focused_;
    Handle<ScrollList> list_;  // the list the focused entry belongs to
    int listEntry_ = -1;
    bool ringShown_ = false;
    int stillFrames_ = 0;
    float restedSeconds_ = 0.0f;  // since the focus came to this screen by itself
    std::vector<Focusable> lastSeen_;
    glm::vec2 stick_{0.0f};
};

}  // namespace engine
