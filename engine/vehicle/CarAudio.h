#pragma once

#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/vehicle/CarAudioMath.h"

namespace engine {

class VehicleController;

// The car's engine hum and tyre skid: two loops that start when the component is enabled and
// stop when it is disabled. Each frame the hum's pitch follows the engine's revs and the skid's
// volume follows the smoothed skid ratio. What it computes stays readable for the game (the
// rev needle, the drift counter) with or without an audio system in the runtime.
//
// The pitch runs from `idlePitch` at the gearbox's idle revs to `redlinePitch` at its redline.
class CarAudio : public Component {
public:
    std::string engineClip = "engine_hum";
    std::string skidClip = "tyre_skid";
    float engineVolume = 0.7f;  // at full throttle; idling plays at 60 % of it
    float skidVolume = 1.0f;    // at a skid ratio of 1 and more
    float idlePitch = 0.8f;
    float redlinePitch = 2.0f;
    SkidSoundDef skid;

    // The simulated engine speed, revolutions per minute.
    float engineSpeed() const { return engineSpeed_; }
    // The smoothed sum of every wheel's skid share, 0 (gripping) to 4 (all four sliding).
    float skidRatio() const { return skidRatio_; }
    float enginePitch() const { return enginePitch_; }
    float engineVolumeNow() const { return engineVolumeNow_; }
    float skidVolumeNow() const { return skidVolumeNow_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Game add-ons that read the values after they move (needles, drift counter) override
    // this and call it first.
    void update() override;

private:
    VehicleController* controller();
    void stopLoops();

    Handle<VehicleController> controller_;
    VoiceId engineVoice_;
    VoiceId skidVoice_;
    float engineSpeed_ = 0.0f;
    float skidRatio_ = 0.0f;
    float enginePitch_ = 1.0f;
    float engineVolumeNow_ = 0.0f;
    float skidVolumeNow_ = 0.0f;
};

}  // namespace engine
