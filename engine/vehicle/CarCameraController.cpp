/*
 * Places the camera once per frame, after the updates, from a pose of the target car. lateUpdate
 * finds the car, samples its pose into targetPosition_ and targetRotation_, and then either fixes
 * the camera to a point or runs the chase springs from that pose. The spring state lives across
 * frames, and settled_ tells whether it may be continued or must first be set to its goal.
 * Changing the view clears that flag.
 */
#include "engine/vehicle/CarCameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

namespace {

// One step of a critically damped spring toward a still target, exact for any step length,
// so the camera settles the same at 30 and at 144 frames a second.
template <class T>
void springStep(T& value, T& velocity, const T& goal, float frequency, float seconds) {
    if (seconds <= 0.0f) return;
    const T offset = value - goal;
    const float decay = std::exp(-frequency * seconds);
    // Both results need the old velocity and offset, so this term is taken before either is
    // overwritten. From offset 1 at rest, with frequency 5 and 0.1 s, push is 0.5 and decay about
    // 0.607, which leaves an offset of about 0.91.
    const T push = (velocity + frequency * offset) * seconds;
    velocity = (velocity - frequency * push) * decay;
    value = goal + (offset + push) * decay;
}

// Brings an angle into -pi to pi. fmod keeps the sign of its input, so a negative remainder is
// moved up one turn; 3.5 rad becomes about -2.78.
float wrapAngle(float radians) {
    const float twoPi = glm::two_pi<float>();
    radians = std::fmod(radians + glm::pi<float>(), twoPi);
    if (radians < 0.0f) radians += twoPi;
    return radians - glm::pi<float>();
}

float yawOf(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    return std::atan2(forward.x, forward.z);
}

glm::quat lookRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    // Points that coincide give no direction, and normalizing would divide by zero, so the
    // rotation is the identity.
    if (glm::dot(d, d) < 1e-10f) return glm::quat(1, 0, 0, 0);
    d = glm::normalize(d);
    const float yaw = std::atan2(d.x, d.z);
    // A positive turn about +x tips +z downwards, so looking up needs a negative pitch. The clamp
    // keeps rounding from pushing asin out of its domain.
    const float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f));
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

}  // namespace

Object* CarCameraController::targetObject() {
    if (Object* t = target.get()) return t;
    // The car found is stored in the public target, so the search runs only while that handle is
    // empty.
    if (VehicleController* car = runtime().findComponent<VehicleController>()) target = Handle<Object>(car->object());
    return target.get();
}

int CarCameraController::viewCount() {
    if (!views.empty()) return static_cast<int>(views.size());
    Object* car = targetObject();
    const CarViewConfig* config = car ? car->getComponent<CarViewConfig>() : nullptr;
    // The stock view counts as one, so the result is at least 1 and the modulo in NextView never
    // divides by zero.
    return config && !config->views.empty() ? static_cast<int>(config->views.size()) : 1;
}

// The index is clamped again here because the list may have become shorter since SetView checked
// it. The reference points into that list or to stock_, so do not hold it across a change of
// views.
const CarView& CarCameraController::currentView() {
    if (!views.empty())
        return views[static_cast<std::size_t>(std::clamp(view_, 0, static_cast<int>(views.size()) - 1))];
    Object* car = targetObject();
    const CarViewConfig* config = car ? car->getComponent<CarViewConfig>() : nullptr;
    if (!config || config->views.empty()) return stock_;
    return config->views[static_cast<std::size_t>(std::clamp(view_, 0, static_cast<int>(config->views.size()) - 1))];
}

void CarCameraController::SetView(int index) {
    if (index < 0 || index >= viewCount()) return;
    view_ = index;
    viewChosen_ = true;
    settled_ = false;
}

void CarCameraController::NextView() { SetView((view_ + 1) % viewCount()); }

void CarCameraController::start() {
    // An initialView out of range is ignored by SetView, which leaves view 0.
    if (!viewChosen_) SetView(initialView);
}

void CarCameraController::sampleTarget(Object& car) {
    // The car is drawn between its last two step poses; a camera placed from the same pose
    // keeps it still on the screen.
    MotionHistory& motion = runtime().motion();
    motion.track(car);
    if (!interpolate) {
        targetPosition_ = car.transform().position();
        targetRotation_ = car.transform().rotation();
        return;
    }
    const MotionHistory::Pose drawn = motion.drawnPose(car, runtime().time().stepBlend);
    targetPosition_ = drawn.position;
    targetRotation_ = drawn.rotation;
}

void CarCameraController::placeOnPoint(const CarView& view, Object& car) {
    // The point's place on the car, carried by the (interpolated) car pose.
    glm::vec3 local{0.0f};
    glm::quat localRotation{1, 0, 0, 0};
    if (Object* point = view.point.get()) {
        // The point's place is measured against the simulated pose, since both transforms belong
        // to that moment, and only then carried over to the sampled pose. Mixing the two poses
        // here would make the camera shake against the car. Without a point the car's own origin
        // serves.
        const glm::quat inverse = glm::inverse(car.transform().rotation());
        local = inverse * (point->transform().position() - car.transform().position());
        localRotation = inverse * point->transform().rotation();
    }
    const glm::quat pointRotation = targetRotation_ * localRotation;
    // The view's offset is in the point's axes, not the car's.
    transform().setPosition(targetPosition_ + targetRotation_ * local + pointRotation * view.offset);
    transform().setRotation(pointRotation * Transform::fromEulerDegrees(view.rotationDegrees));
}

void CarCameraController::chase(const CarView& view, float seconds) {
    const float carYaw = yawOf(targetRotation_);
    const auto goalFor = [&](float yaw) {
        // At yaw 0, with distance 6 and height 2, this is (0, 2, -6): behind a car that faces +z.
        const glm::vec3 behind{-std::sin(yaw) * view.distanceMeters, view.heightMeters, -std::cos(yaw) * view.distanceMeters};
        return targetPosition_ + behind;
    };
    if (!settled_) {
        chaseYaw_ = carYaw;
        chaseYawVelocity_ = 0.0f;
        chasePosition_ = goalFor(carYaw);
        chaseVelocity_ = glm::vec3(0.0f);
        settled_ = true;
    } else {
        // The yaw follows along the shorter way round; it is kept near the car's so it never
        // winds up over many turns.
        chaseYaw_ = carYaw + wrapAngle(chaseYaw_ - carYaw);
        // The yaw moves first, because the position's goal is built from the smoothed yaw and
        // swings round behind the car with it.
        springStep(chaseYaw_, chaseYawVelocity_, carYaw, view.yawFrequency, seconds);
        springStep(chasePosition_, chaseVelocity_, goalFor(chaseYaw_), view.positionFrequency, seconds);
    }
    transform().setPosition(chasePosition_);
    // Aims at the sampled car position itself, so the car stays centred while the camera's
    // position lags.
    transform().setRotation(lookRotation(chasePosition_, targetPosition_ + glm::vec3(0.0f, view.lookHeightMeters, 0.0f)));
}

void CarCameraController::lateUpdate() {
    Object* car = targetObject();
    // With no car the camera keeps its last place.
    if (!car) return;
    sampleTarget(*car);
    const CarView& view = currentView();
    if (view.kind == CarViewKind::Point) {
        placeOnPoint(view, *car);
        settled_ = true;
    } else {
        chase(view, runtime().time().deltaTime);
    }
}

}  // namespace engine
