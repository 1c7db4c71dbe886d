/*
 * Does the arithmetic of the on-screen steering wheel without keeping any state: the caller holds
 * the WheelDrag and passes it back in with each event.
 */
#include "game/driving/WheelMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace game {

float AngleFromUp(glm::vec2 centre, glm::vec2 pointer) {
    const glm::vec2 way = pointer - centre;
    const float length = glm::length(way);
    // Written as a negated test so that a NaN length also returns 0.
    if (!(length > 1e-6f)) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(way.y / length, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

WheelDrag DragWheel(WheelDrag state, glm::vec2 centre, glm::vec2 pointer, float maximumDegrees) {
    const float a = AngleFromUp(centre, pointer);
    if (glm::length(pointer - centre) > 20.0f) {
        // On the right half, going from 30 to 40 adds 10; on the left half, clockwise movement
        // shrinks the angle, so going from 40 to 30 subtracts -10 and also adds 10.
        if (pointer.x > centre.x)
            state.wheelAngle += a - state.prevAngle;
        else
            state.wheelAngle -= a - state.prevAngle;
    }
    state.wheelAngle = std::clamp(state.wheelAngle, -maximumDegrees, maximumDegrees);
    state.prevAngle = a;
    return state;
}

float ReturnToCentre(float wheelAngle, float stepDegrees) {
    if (std::fabs(stepDegrees) > std::fabs(wheelAngle)) return 0.0f;
    return wheelAngle > 0.0f ? wheelAngle - stepDegrees : wheelAngle + stepDegrees;
}

}  // namespace game
