#pragma once

#include <cstdint>
#include <string>

namespace game {

// What one rendered frame of the drift counter asks of the screen and the referee.
struct DriftFrame {
    std::int32_t pointsEarned = 0;  // added to the run's drift points
    bool grow = false;              // the label grows (a long drift goes on) ...
    bool shrink = false;            // ... or shrinks away
    bool showText = false;          // the label's text is rewritten with `tempDrift`
};

// The Drift mode's counter. It counts rendered frames, not game time: the on-screen figure runs
// ten to a frame and starts over after any frame without drifting, while the points earned
// add up for the whole run.
class DriftCounter {
public:
    static constexpr float kDriftingSkidRatio = 0.7f;  // strictly above counts as drifting
    static constexpr std::int32_t kShownFrom = 101;    // the first figure shown is 110

    // One rendered frame; `skidRatio` is the car audio's smoothed tyre-skid sum.
    DriftFrame frame(float skidRatio);
    std::int32_t tempDrift() const { return tempDrift_; }

private:
    std::int32_t tempDrift_ = 0;
};

// The label: "Drifting: " for language 0, the Chinese prefix for any other, then the figure.
std::string driftLabel(int language, std::int32_t tempDrift);

}  // namespace game
