#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// Marks a UI tree whose buttons the keyboard and gamepad can reach: arrows, Tab and the d-pad
// move a focus ring between the buttons a pointer could press now; Enter, Space and pad A press
// the focused one; Backspace and pad B press the first reachable button marked as a way back.
// Without an active scope the keys are left to the game (the driving keys). The ring is a
// 9-sliced picture drawn over everything around the focused button.
class FocusScope : public Component {
public:
    std::string ringSprite;  // empty: a plain frame of ringColor
    Color ringColor = Color::rgba8(255, 214, 64);
    float ringBorderFraction = 0.3125f;  // of the picture, each side
    float ringBorderUnits = 20.0f;       // drawn size of that border, canvas units
    float ringPaddingUnits = 8.0f;       // how far the ring stands off the button, canvas units

protected:
    void awake() override;
};

}  // namespace engine
