/*
 * Works out a gear and engine revs from wheel speed and throttle; the gear carries over between
 * updates, so each result depends on the ones before.
 */
#include "engine/vehicle/Gearbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Gearbox::rpmInGear(float wheelRpm, int gear) const {
    const float ratio = gear < 0 ? def_.reverseRatio : def_.forwardRatios[static_cast<std::size_t>(gear - 1)];
    return std::fabs(wheelRpm) * ratio * def_.finalDrive;
}

void Gearbox::update(float wheelRpm, float throttle) {
    if (!std::isfinite(wheelRpm) || !std::isfinite(throttle)) return;
    constexpr float kStillRpm = 20.0f;
    if (throttle < 0.0f && wheelRpm < kStillRpm) gear_ = -1;
    if (throttle > 0.0f && gear_ < 0 && wheelRpm > -kStillRpm) gear_ = 1;
    if (gear_ > 0) {
        // With the stock ratios, 6100 rpm in first becomes 6100 * 2.3 / 3.6, about 3900, in
        // second. That is above the 3000 downshift point, so the second loop does not undo the
        // first.
        const int top = static_cast<int>(def_.forwardRatios.size());
        while (gear_ < top && rpmInGear(wheelRpm, gear_) > def_.upshiftRpm) ++gear_;
        while (gear_ > 1 && rpmInGear(wheelRpm, gear_) < def_.downshiftRpm) --gear_;
    }
    float rpm = rpmInGear(wheelRpm, gear_);
    const bool lowGear = gear_ == 1 || gear_ == -1;
    // Half throttle at standstill gives 900 + 0.5 * 1700 = 1750 rpm.
    if (lowGear) rpm = std::max(rpm, def_.idleRpm + std::fabs(throttle) * (def_.launchRpm - def_.idleRpm));
    rpm_ = std::clamp(rpm, def_.idleRpm, def_.redlineRpm);
}

void Gearbox::reset() {
    gear_ = 1;
    rpm_ = def_.idleRpm;
}

}  // namespace engine
