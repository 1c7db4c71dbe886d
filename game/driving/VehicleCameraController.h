#pragma once

#include <cstdint>
#include <string_view>

#include "engine/vehicle/CarCameraController.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The driving camera: the driver's seat, the bonnet or the chase view behind the car, chosen
// by the stored "cameraView" when it starts (1 driver, 2 front, anything else the chase). The
// car's interior is shown only from the driver's seat.
//
// The modes take their views from the car's CarViewConfig in this order: driver point, front
// point, chase. A point the car lacks puts the camera on the car itself; a car without a chase
// view gets a stock one. The camera is placed once a frame after every other per-frame step;
// a changed `mode` switches the view there and starts the new one settled.
class VehicleCameraController : public engine::CarCameraController {
public:
    enum class Mode : std::int32_t { Driver = 0, Front = 1, SmoothFollow = 2 };
    static constexpr int kModeCount = 3;

    Mode mode = Mode::SmoothFollow;
    // From the driver's seat the cabin is a hand's breadth away; the scene's clip plane would
    // cut the steering wheel and the pillars.
    float driverNearClipMeters = 0.05f;

    static void Register(engine::TypeRegistry& types);
    static std::string_view NameOf(Mode mode);

    void SetDefaultCamera();
    // The next mode, Driver after the last; nothing while the controller is disabled.
    void NextCameraMode();

protected:
    void start() override;
    void lateUpdate() override;

private:
    void takeViews(engine::Object& car);
    void placeMode();
    static void showInterior(bool shown);

    engine::Handle<engine::Object> viewsOf_;  // the car the modes took their views from
    Mode applied_ = Mode::SmoothFollow;
    bool appliedOnce_ = false;
    float sceneNearClip_ = -1.0f;  // the camera's own clip plane, for the outside views
};

}  // namespace game
