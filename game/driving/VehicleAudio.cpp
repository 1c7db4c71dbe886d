/*
 * Adds the indicator sound, the dashboard needles and the drift count to the car's engine and skid
 * audio. update() lets CarAudio go first, because the needles read engineSpeed() and the drift
 * count reads skidRatio() after it. Drift results go to the ScoreKeeper and to the GameUIManager's
 * label, and either may be absent.
 */
#include "game/driving/VehicleAudio.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/vehicle/VehicleController.h"
#include "game/assets/CarModel.h"
#include "game/driving/GameUIManager.h"
#include "game/driving/ScoreKeeper.h"
#include "game/driving/VehicleVisualEffects.h"
#include "game/shared/GameMode.h"

namespace game {

void VehicleAudio::Register(engine::TypeRegistry& types) {
    types.component<VehicleAudio>("VehicleAudio")
        .field("signalSource", &VehicleAudio::signalSource)
        .field("engineClip", &VehicleAudio::engineClip)
        .field("skidClip", &VehicleAudio::skidClip)
        .field("engineVolume", &VehicleAudio::engineVolume)
        .field("skidVolume", &VehicleAudio::skidVolume)
        .field("ibre_gaz", &VehicleAudio::ibre_gaz)
        .field("ibre_hiz", &VehicleAudio::ibre_hiz)
        .field("ibreX", &VehicleAudio::ibreX)
        .field("tempDrift", &VehicleAudio::tempDrift)
        .operation("PlaySignalSound", &VehicleAudio::PlaySignalSound)
        .operation("StopSignalSound", &VehicleAudio::StopSignalSound);
}

void VehicleAudio::PlaySignalSound() {
    if (engine::AudioSource* source = signalSource.get()) source->play();
}

void VehicleAudio::StopSignalSound() {
    if (engine::AudioSource* source = signalSource.get()) source->stop();
}

float VehicleAudio::SpeedNeedleDegrees(float forwardSpeedMps) {
    // Reversing at -10 m/s reads 36, the same as driving forward. A value that is not finite
    // becomes 0, so it cannot reach the needle's rotation.
    const float degrees = std::fabs(forwardSpeedMps * kKmhPerMps);
    return std::isfinite(degrees) ? degrees : 0.0f;
}

void VehicleAudio::awake() {
    auto* model = object().getComponent<CarModel>();
    if (!model || !model->built()) return;
    // One needle named by the template is enough to keep its setup: the model then fills in
    // neither the other needle nor the lean.
    if (ibre_gaz || ibre_hiz) return;
    // The model's own needles come with the lean of their dials.
    ibre_gaz = engine::Handle<engine::Object>(model->revNeedle());
    ibre_hiz = engine::Handle<engine::Object>(model->speedNeedle());
    ibreX = model->layout().needleTiltDegrees;
}

void VehicleAudio::update() {
    CarAudio::update();
    moveNeedles();
    countDrift();
}

void VehicleAudio::moveNeedles() {
    const VehicleVisualEffects* effects = VehicleVisualEffects::instance.get();
    const engine::Object* cabin = effects ? effects->interior.get() : nullptr;
    // The needles are left where they are while the cabin or one of its parents is inactive.
    if (!cabin || !cabin->activeInHierarchy()) return;
    const auto* car = object().getComponent<engine::VehicleController>();
    // 3000 rpm turns the needle by about 52.4 degrees.
    const float rpm = std::isfinite(engineSpeed()) ? engineSpeed() : 0.0f;
    if (engine::Object* rev = ibre_gaz.get())
        rev->transform().localRotation = engine::Transform::fromEulerDegrees({ibreX, 180.0f, RevNeedleDegrees(rpm)});
    if (engine::Object* speed = ibre_hiz.get()) {
        // Without a VehicleController the needle rests at 0.
        const float z = SpeedNeedleDegrees(car ? car->forwardSpeed() : 0.0f);
        speed->transform().localRotation = engine::Transform::fromEulerDegrees({ibreX, 180.0f, z});
    }
}

void VehicleAudio::countDrift() {
    // In other modes the counter does not advance and tempDrift keeps its value.
    if (GameMode::gameType != GameMode::GameType::Drift) return;
    // This call advances the counter, so it belongs here once per frame, and tempDrift is read
    // only afterwards.
    const DriftFrame frame = driftCounter_.frame(skidRatio());
    tempDrift = driftCounter_.tempDrift();
    // Points are handed over before the interface is looked up, so they count even without a
    // GameUIManager.
    if (ScoreKeeper* referee = ScoreKeeper::Of(runtime())) referee->AddDriftPoints(frame.pointsEarned);
    GameUIManager* ui = GameUIManager::instance.get();
    if (!ui) return;
    if (frame.grow) ui->ScaleUpText();
    if (frame.shrink) ui->ScaleDownText();
    if (frame.showText) {
        if (engine::Text* label = ui->driftText.get()) {
            const auto* store = runtime().service<engine::SettingsStore>();
            // Without a settings store the label falls back to language 0, the same default as for
            // an unset preference.
            label->text = driftLabel(store ? store->getInt("language", 0) : 0, tempDrift);
        }
    }
}

}  // namespace game
