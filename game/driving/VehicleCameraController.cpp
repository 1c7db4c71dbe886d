/*
 * Chooses among three camera views and keeps them matched to the car being followed. start() notes
 * the scene's near clip plane, picks the stored view and copies the car's views before the base
 * class starts. Each lateUpdate() takes the views again if the target is a different car, applies
 * a changed mode and then hands over to the base class. SetDefaultCamera() and NextCameraMode()
 * only write `mode` and toggle the cabin; the view itself switches when placeMode() next runs.
 */
#include "game/driving/VehicleCameraController.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/CarViewConfig.h"
#include "game/driving/VehicleVisualEffects.h"

namespace game {

namespace {
using Mode = VehicleCameraController::Mode;

// Scene data and scripts may write any number into `mode`; what is not a mode is the chase.
Mode validMode(Mode mode) {
    const auto index = static_cast<std::int32_t>(mode);
    // Both ends are checked because the number is signed: -1 and 3 become SmoothFollow, while 1
    // stays Front.
    return index >= 0 && index < VehicleCameraController::kModeCount ? mode : Mode::SmoothFollow;
}
}  // namespace

void VehicleCameraController::Register(engine::TypeRegistry& types) {
    types.component<VehicleCameraController>("VehicleCameraController")
        .field("target", &VehicleCameraController::target)
        .field("interpolate", &VehicleCameraController::interpolate)
        .field("mode", &VehicleCameraController::mode)
        .field("driverNearClipMeters", &VehicleCameraController::driverNearClipMeters)
        .operation("SetDefaultCamera", &VehicleCameraController::SetDefaultCamera)
        .operation("NextCameraMode", &VehicleCameraController::NextCameraMode);
}

std::string_view VehicleCameraController::NameOf(Mode m) {
    switch (validMode(m)) {
        case Mode::Driver: return "Driver";
        case Mode::Front: return "Front";
        case Mode::SmoothFollow: break;
    }
    return "SmoothFollow";
}

void VehicleCameraController::showInterior(bool shown) {
    VehicleVisualEffects* effects = VehicleVisualEffects::instance.get();
    // Without an effects instance, or with no cabin object on it, the call does nothing.
    if (engine::Object* cabin = effects ? effects->interior.get() : nullptr) cabin->setActive(shown);
}

void VehicleCameraController::SetDefaultCamera() {
    const auto* store = runtime().service<engine::SettingsStore>();
    const int view = store ? store->getInt("cameraView", 0) : 0;
    // The stored numbers are not the enum's values: 1 means Driver (0 in the enum) and 2 means
    // Front (1), so the setting must be mapped and not cast. A missing store reads as 0, the
    // chase.
    mode = view == 1 ? Mode::Driver : view == 2 ? Mode::Front : Mode::SmoothFollow;
    showInterior(mode == Mode::Driver);
}

void VehicleCameraController::NextCameraMode() {
    if (!enabled()) return;
    // Validating first gives a stray number a defined successor: 7 counts as SmoothFollow (2), and
    // (2 + 1) % 3 is 0, Driver.
    const auto next = (static_cast<std::int32_t>(validMode(mode)) + 1) % kModeCount;
    mode = static_cast<Mode>(next);
    showInterior(mode == Mode::Driver);
}

void VehicleCameraController::start() {
    // Read before placeMode() can put the driver's value into the camera, otherwise the outside
    // views would inherit the short clip distance.
    if (auto* camera = object().getComponent<engine::Camera>()) sceneNearClip_ = camera->nearClipPlane;
    SetDefaultCamera();
    if (engine::Object* car = targetObject()) takeViews(*car);
    CarCameraController::start();
}

void VehicleCameraController::takeViews(engine::Object& car) {
    const engine::CarViewConfig* config = car.getComponent<engine::CarViewConfig>();
    // Gives null for a car without a config and for a list too short to hold the index, so both
    // cases fall back to the defaults below.
    const auto taken = [config](std::size_t index) -> const engine::CarView* {
        return config && index < config->views.size() ? &config->views[index] : nullptr;
    };
    // Always leaves one entry per mode, indexed by the mode's number, so the index placeMode()
    // passes to SetView() has an entry behind it.
    views.assign(kModeCount, engine::CarView{});
    for (Mode point : {Mode::Driver, Mode::Front}) {
        engine::CarView& view = views[static_cast<std::size_t>(point)];
        // The kind is checked as well as the position: a chase view listed at index 0 is not used
        // as the driver's seat.
        if (const engine::CarView* own = taken(static_cast<std::size_t>(point)); own && own->kind == engine::CarViewKind::Point)
            view = *own;
        // A point view without its point sits on the car itself.
        view.kind = engine::CarViewKind::Point;
    }
    if (const engine::CarView* chase = taken(static_cast<std::size_t>(Mode::SmoothFollow));
        chase && chase->kind == engine::CarViewKind::Chase)
        views[static_cast<std::size_t>(Mode::SmoothFollow)] = *chase;
    viewsOf_ = engine::Handle<engine::Object>(&car);
    appliedOnce_ = false;  // the same mode on new views starts settled again
}

void VehicleCameraController::placeMode() {
    const Mode wanted = validMode(mode);
    // applied_ alone is not enough, since it starts as SmoothFollow: a first frame in the chase
    // would look already applied and the clip plane and field of view would not be set.
    if (appliedOnce_ && wanted == applied_) return;
    // Switching off the old view and on the new one: the new one starts settled where it
    // belongs rather than swinging over from where the old one left the camera.
    SetView(static_cast<int>(wanted));
    applied_ = wanted;
    appliedOnce_ = true;
    if (auto* camera = object().getComponent<engine::Camera>()) {
        // A negative value means the plane was not read in start(), as when the camera was added
        // later. It has to be saved before the next line overwrites it.
        if (sceneNearClip_ < 0.0f) sceneNearClip_ = camera->nearClipPlane;
        camera->nearClipPlane = wanted == Mode::Driver ? driverNearClipMeters : sceneNearClip_;
        camera->fieldOfView = views.empty() ? camera->fieldOfView : fovDegrees();
    }
}

void VehicleCameraController::lateUpdate() {
    engine::Object* car = targetObject();
    if (!car) return;
    // viewsOf_ starts empty, so a car assigned after start() is picked up here just like a swapped
    // one.
    if (viewsOf_.get() != car) takeViews(*car);
    placeMode();
    CarCameraController::lateUpdate();
}

}  // namespace game
