/*
 * Ties the names used in scene data to members of the car's sound and camera components, so a
 * renamed string no longer matches data written with the old one.
 */
#include "engine/vehicle/VehicleAddOnTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/vehicle/CarAudio.h"
#include "engine/vehicle/CarCameraController.h"
#include "engine/vehicle/CarViewConfig.h"

namespace engine {

void registerVehicleAddOnTypes(TypeRegistry& types) {
    auto audio = types.component<CarAudio>("CarAudio");
    audio.field("engineClip", &CarAudio::engineClip)
        .field("skidClip", &CarAudio::skidClip)
        .field("engineVolume", &CarAudio::engineVolume)
        .field("skidVolume", &CarAudio::skidVolume)
        .field("idlePitch", &CarAudio::idlePitch)
        .field("redlinePitch", &CarAudio::redlinePitch);
    // The skid settings sit one level down, in CarAudio::skid, where a plain CarAudio member
    // pointer cannot reach them. Each gets a getter and setter instead, and appears beside the
    // component's own fields. `member` is captured by value because the parameter is gone once
    // skidField returns.
    const auto skidField = [&audio](const char* name, float SkidSoundDef::*member) {
        audio.property<float>(
            name, [member](const CarAudio& a) { return a.skid.*member; },
            [member](CarAudio& a, const float& value) { a.skid.*member = value; });
    };
    skidField("skidLowerSlip", &SkidSoundDef::lowerSlipMps);
    skidField("skidUpperSlip", &SkidSoundDef::upperSlipMps);
    skidField("skidChangeRate", &SkidSoundDef::changePerSecond);

    types.component<CarViewConfig>("CarViewConfig").field("views", &CarViewConfig::views);
    types.component<CarCameraController>("CarCameraController")
        .field("target", &CarCameraController::target)
        .field("interpolate", &CarCameraController::interpolate)
        .field("initialView", &CarCameraController::initialView)
        .operation("NextView", &CarCameraController::NextView);
}

}  // namespace engine
