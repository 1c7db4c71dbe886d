#pragma once

#include <glm/vec2.hpp>

namespace game {

// The unsigned angle in degrees (0..180) between the screen's up direction and the way from
// the wheel's centre to the pointer. A pointer exactly on the centre reads as 0.
float AngleFromUp(glm::vec2 centre, glm::vec2 pointer);

struct WheelDrag {
    float wheelAngle = 0.0f;
    float prevAngle = 0.0f;
};

// One drag event of the on-screen wheel. The angle from up is unsigned, so which half of the
// wheel the finger is on decides the sign: clockwise movement turns right on both halves.
// Within 20 pixels of the centre the wheel holds still, but the previous angle still follows
// so leaving that zone causes no jump. The result is held to +-maximumDegrees on every event,
// which is what stops wind-up past full lock.
WheelDrag DragWheel(WheelDrag state, glm::vec2 centre, glm::vec2 pointer, float maximumDegrees);

// The released wheel's return toward 0 by `stepDegrees`, never overshooting.
float ReturnToCentre(float wheelAngle, float stepDegrees);

}  // namespace game
