/*
 * Turns the state of the object's vehicle into pitch and volume for two looping voices. Enabling
 * starts the voices, and update then recomputes the engine speed, pitch, skid ratio and volumes
 * and hands them on to the voices until disabling or destroying stops them. The results go into
 * fields before update looks for the audio system, so they stay current when there is none.
 */
#include "engine/vehicle/CarAudio.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

namespace {
// Share of engineVolume that plays without throttle. Both the start of the loop and update use it,
// so an idling engine does not jump in volume on the first frame.
constexpr float kIdleVolumeShare = 0.6f;
}

// Looks the component up again while the cached handle gives nothing, so a controller added after
// this one is still found. Can return null.
VehicleController* CarAudio::controller() {
    if (VehicleController* c = controller_.get()) return c;
    controller_ = Handle<VehicleController>(object().getComponent<VehicleController>());
    return controller_.get();
}

void CarAudio::onEnable() {
    AudioSystem* audio = runtime().service<AudioSystem>();
    if (!audio) return;
    // Both loops run for as long as the car is on; silence is a volume of 0, not a stop, so
    // a skid fades in without restarting its clip.
    if (ClipPtr clip = audio->clip(engineClip))
        engineVoice_ = audio->device().play(clip, PlayDef{.volume = kIdleVolumeShare * engineVolume, .pitch = enginePitch_, .loop = true});
    if (ClipPtr clip = audio->clip(skidClip))
        skidVoice_ = audio->device().play(clip, PlayDef{.volume = 0.0f, .pitch = 1.0f, .loop = true});
}

// Clearing both ids makes a second call harmless, as when a disable is followed by a destroy.
void CarAudio::stopLoops() {
    AudioSystem* audio = runtime().service<AudioSystem>();
    if (audio && engineVoice_) audio->device().stop(engineVoice_);
    if (audio && skidVoice_) audio->device().stop(skidVoice_);
    engineVoice_ = {};
    skidVoice_ = {};
}

void CarAudio::onDisable() { stopLoops(); }
void CarAudio::onDestroy() { stopLoops(); }

void CarAudio::update() {
    VehicleController* car = controller();
    const Vehicle* vehicle = car ? car->vehicle() : nullptr;
    const GearboxDef gearbox = car ? car->tuning.gearbox : GearboxDef{};
    // Without a controller the engine reads as idling on the default gearbox.
    engineSpeed_ = car ? car->engineRpm() : gearbox.idleRpm;
    enginePitch_ = engine::enginePitch(engineSpeed_, EnginePitchDef{.idleRpm = gearbox.idleRpm,
                                                                    .redlineRpm = gearbox.redlineRpm,
                                                                    .idlePitch = idlePitch,
                                                                    .redlinePitch = redlinePitch});
    // Starts at zero, so with no vehicle the skid target is 0 and the ratio fades out instead of
    // freezing.
    std::array<float, Vehicle::kWheelCount> sliding{};
    if (vehicle) {
        for (int i = 0; i < Vehicle::kWheelCount; ++i) {
            const WheelState& wheel = vehicle->wheel(i);
            sliding[static_cast<std::size_t>(i)] = wheel.inContact ? wheel.slidingMps : 0.0f;
        }
    }
    skidRatio_ = approachSkid(skidRatio_, skidTarget(sliding, skid), runtime().time().deltaTime, skid);
    const float throttle = car ? std::min(1.0f, std::fabs(car->throttleInput())) : 0.0f;
    // With engineVolume 0.7 this gives 0.42 at no throttle, 0.56 at half and 0.7 at full. The
    // throttle's sign was dropped above, so reversing is as loud as driving forward.
    engineVolumeNow_ = engineVolume * (kIdleVolumeShare + (1.0f - kIdleVolumeShare) * throttle);
    skidVolumeNow_ = skidVolume * std::clamp(skidRatio_, 0.0f, 1.0f);

    AudioSystem* audio = runtime().service<AudioSystem>();
    if (!audio) return;
    if (engineVoice_) {
        audio->device().setPitch(engineVoice_, enginePitch_);
        audio->device().setVolume(engineVoice_, engineVolumeNow_);
    }
    if (skidVoice_) audio->device().setVolume(skidVoice_, skidVolumeNow_);
}

}  // namespace engine
