#pragma once

#include <span>

namespace engine {

// Pure helpers behind the car's engine and tyre sounds.

struct EnginePitchDef {
    float idleRpm = 900.0f;
    float redlineRpm = 7000.0f;
    float idlePitch = 0.8f;
    float redlinePitch = 2.0f;
};

// Playback pitch of the engine loop: linear in the revs between idle and redline, clamped.
float enginePitch(float engineRpm, const EnginePitchDef& def = {});

struct SkidSoundDef {
    float lowerSlipMps = 2.0f;  // sliding below this is silent
    float upperSlipMps = 7.0f;  // sliding from here on is full volume
    float changePerSecond = 8.0f;
};

// One wheel's share of the skid sound, 0..1, from its sliding speed.
float skidAmount(float slidingMps, const SkidSoundDef& def = {});
// The skid ratio's target: every wheel's share summed (0..4 for a car), the wheels given as
// their sliding speeds (0 for a wheel in the air).
float skidTarget(std::span<const float> slidingMps, const SkidSoundDef& def = {});
// Moves the smoothed skid ratio toward the target with factor (change rate x frame time),
// which never overshoots.
float approachSkid(float current, float target, float frameSeconds, const SkidSoundDef& def = {});

}  // namespace engine
