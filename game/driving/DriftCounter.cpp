#include "game/driving/DriftCounter.h"

#include <limits>

namespace game {

DriftFrame DriftCounter::frame(float skidRatio) {
    DriftFrame out;
    // A NaN ratio fails the comparison and counts as not drifting.
    if (!(skidRatio > kDriftingSkidRatio)) {
        tempDrift_ = 0;
        out.shrink = true;
        return out;
    }
    // A drift that never ends must not wrap the figure negative.
    if (tempDrift_ <= std::numeric_limits<std::int32_t>::max() - 10) tempDrift_ += 10;
    out.pointsEarned = 1;
    if (tempDrift_ >= kShownFrom) {
        out.grow = true;
        out.showText = true;
    }
    return out;
}

std::string driftLabel(int language, std::int32_t tempDrift) {
    return (language == 0 ? std::string("Drifting: ") : std::string("漂移: ")) + std::to_string(tempDrift);
}

}  // namespace game
