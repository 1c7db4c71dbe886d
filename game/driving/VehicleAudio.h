#pragma once

#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/vehicle/CarAudio.h"
#include "game/driving/DriftCounter.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The car's sound component: the engine hum and tyre skid of the car audio, the indicator
// source the turn signals start and stop, and what reads the sounds' figures each frame after
// they move: the dashboard needles (only while the cabin is shown) and, in a Drift run, the
// drift counter with its on-screen label and the run's drift points.
//
// The counter counts rendered frames, so it runs on while the game is paused.
class VehicleAudio : public engine::CarAudio {
public:
    engine::Handle<engine::AudioSource> signalSource;
    // The rev-counter and speedometer needles; when the template names neither, the car
    // model's own, with their dials' lean as `ibreX`.
    engine::Handle<engine::Object> ibre_gaz;
    engine::Handle<engine::Object> ibre_hiz;
    float ibreX = 0.0f;  // both needles' fixed x rotation, degrees
    std::int32_t tempDrift = 0;

    static constexpr float kDegreesPerRadian = 57.29578f;
    static constexpr float kKmhPerMps = 3.6f;

    static void Register(engine::TypeRegistry& types);
    void PlaySignalSound();
    void StopSignalSound();

    // The needles' z rotations: one degree per radian's worth of rpm, one per km/h either way.
    static float RevNeedleDegrees(float rpm) { return rpm / kDegreesPerRadian; }
    static float SpeedNeedleDegrees(float forwardSpeedMps);

protected:
    void awake() override;
    void update() override;

private:
    void moveNeedles();
    void countDrift();

    DriftCounter driftCounter_;
};

}  // namespace game
