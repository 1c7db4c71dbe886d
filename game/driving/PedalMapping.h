#pragma once

namespace game {

// What the bridge reads in one physics step: the shared pedals, the car's signed forward speed
// and whether a keyboard Control key is held (the reverse modifier of the separate mapping).
struct PedalReading {
    float gas = 0.0f;
    float gasBack = 0.0f;
    float brake = 0.0f;
    float forwardSpeedMps = 0.0f;
    bool controlKeyHeld = false;
};

struct PedalCommand {
    float throttle = 0.0f;  // negative drives backwards
    float brake = 0.0f;

    bool operator==(const PedalCommand&) const = default;
};

// One pedal drives both ways: reverse wins over gas, gas brakes a car still rolling backwards,
// and the brake pedal counts only while neither is pressed. Thresholds are strict (0.1 is
// released, -0.1 m/s is not rolling back).
PedalCommand ContinuousMapping(const PedalReading& in);
// Separate pedals: the reverse pedal brakes, or drives backwards while a Control key is held.
// The brake pedal is not read at all.
PedalCommand SeparateMapping(const PedalReading& in);

}  // namespace game
