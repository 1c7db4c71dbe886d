#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/vehicle/CarViewConfig.h"

namespace engine {

class Object;

// Places its object (the camera, facing along its +z) from one of the target car's views: on a
// point of the car, or chasing behind it on critically damped springs for position and yaw.
// The views come from the car's CarViewConfig; a car without one gets a single stock chase view.
//
// Cars move in physics steps (50 a second) while frames come at their own rate, so the camera
// works in lateUpdate from the pose the picture shows the target at: between its last two
// steps, by how far the frame has run into the next (the runtime's MotionHistory, which the
// camera asks to track its target). Car and camera are then drawn from the same blend, one step
// behind the physics. With `interpolate` off the camera follows the simulation's own pose.
class CarCameraController : public Component {
public:
    Handle<Object> target;  // the car; empty: the object of the first VehicleController found
    bool interpolate = true;
    int initialView = 0;
    // Views of the camera's own; when there are any they stand in for the car's CarViewConfig,
    // so a game can build its views from the car's points in an order of its choosing.
    std::vector<CarView> views;

    // Out of range is ignored. The new view starts settled, not swinging in from the old one.
    // Called before the first frame it takes the place of `initialView`.
    void SetView(int index);
    // The next view, after the last the first.
    void NextView();
    int viewIndex() const { return view_; }
    int viewCount();
    // The view in force (a stock chase view when the car has none).
    const CarView& currentView();
    float fovDegrees() { return currentView().fovDegrees; }

    // The target pose the camera worked from in the last frame.
    glm::vec3 targetPosition() const { return targetPosition_; }

protected:
    // Subclasses that place the camera themselves first call these in the same hooks.
    void start() override;
    void lateUpdate() override;

    Object* targetObject();

private:
    void sampleTarget(Object& car);
    void placeOnPoint(const CarView& view, Object& car);
    void chase(const CarView& view, float seconds);

    int view_ = 0;
    bool viewChosen_ = false;  // by SetView before the first frame
    bool settled_ = false;
    CarView stock_;
    glm::vec3 targetPosition_{0.0f};
    glm::quat targetRotation_{1, 0, 0, 0};
    // Chase springs.
    glm::vec3 chasePosition_{0.0f}, chaseVelocity_{0.0f};
    float chaseYaw_ = 0.0f, chaseYawVelocity_ = 0.0f;
};

}  // namespace engine
