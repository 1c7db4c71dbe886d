/*
 * Maps engine revs to a pitch and wheel sliding speeds to a smoothed skid ratio. Nothing is stored
 * here: the caller keeps the ratio and passes it back in each frame.
 */
#include "engine/vehicle/CarAudioMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float unitRange(float value, float low, float high) {
    // An empty range would divide by zero, so it acts as a step at high; a NaN value compares
    // false and gives 0.
    if (!std::isfinite(value) || !(high > low)) return value >= high ? 1.0f : 0.0f;
    return std::clamp((value - low) / (high - low), 0.0f, 1.0f);
}
}  // namespace

float enginePitch(float engineRpm, const EnginePitchDef& def) {
    const float t = unitRange(engineRpm, def.idleRpm, def.redlineRpm);
    return def.idlePitch + (def.redlinePitch - def.idlePitch) * t;
}

float skidAmount(float slidingMps, const SkidSoundDef& def) {
    return unitRange(slidingMps, def.lowerSlipMps, def.upperSlipMps);
}

float skidTarget(std::span<const float> slidingMps, const SkidSoundDef& def) {
    float sum = 0.0f;
    for (float sliding : slidingMps) sum += skidAmount(sliding, def);
    return sum;
}

float approachSkid(float current, float target, float frameSeconds, const SkidSoundDef& def) {
    if (!std::isfinite(current)) current = 0.0f;
    if (!std::isfinite(target) || !std::isfinite(frameSeconds) || frameSeconds <= 0.0f) return current;
    // At 8 per second a 0.025 s frame covers 0.2 of the gap; from 0.125 s on the factor is 1 and
    // lands on the target.
    const float factor = std::clamp(def.changePerSecond * frameSeconds, 0.0f, 1.0f);
    return current + (target - current) * factor;
}

}  // namespace engine
