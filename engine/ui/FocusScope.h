#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// Marks a UI tree whose buttons the keyboard and gamepad can reach: arrows, Tab and the d-pad
// move a focus ring between the buttons a pointer could press now; Enter, Space and pad A press
// the focused one; Backspace and pad B press the first reachable button marked as a way back.
// Without an active scope the keys are left to the game (the driving keys). The ring is a
// 9-sliced picture, its middle left out, drawn over everything around the focused button.
class FocusScope : public Component {
public:
    std::string ringSprite;  // empty: a plain frame of ringColor
    Color ringColor = Color::rgba8(255, 214, 64);
    float ringBorderFraction = 0.3125f;  // of the picture, each side
    float ringBorderUnits = 20.0f;       // drawn size of that border, canvas units
    float ringPaddingUnits = 8.0f;       // how far the ring stands off the button, canvas units
    // How long the focus rests on a newly shown screen before a press counts, in real seconds.
    // Where the pressing keys mean something else until the screen appears (Space and pad A
    // hold the handbrake while driving), a key still being hammered must not press a button of
    // the panel that has just come up.
    float pressDelaySeconds = 0.0f;

protected:
    void awake() override;
};

}  // namespace engine
