#include "game/garage/ShowroomCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/UiSystem.h"

namespace game {

void ShowroomCamera::Register(engine::TypeRegistry& types) {
    types.component<ShowroomCamera>("ShowroomCamera")
        .field("target", &ShowroomCamera::target)
        .field("garageYawDegrees", &ShowroomCamera::garageYawDegrees)
        .field("freeAreaX", &ShowroomCamera::freeAreaX)
        .field("freeAreaY", &ShowroomCamera::freeAreaY)
        .field("views", &ShowroomCamera::views)
        .field("moveSeconds", &ShowroomCamera::moveSeconds)
        .operation("ShowView", &ShowroomCamera::ShowView);
}

void ShowroomCamera::awake() { home_ = transform().localPosition; }

float ShowroomCamera::garageTurn() const {
    if (garageYawDegrees == 0.0f || !std::isfinite(garageYawDegrees)) return 0.0f;
    float yaw = engine::Transform::toEulerDegrees(transform().localRotation).y;
    // Euler angles come back in 0..360: -15 reads as 345.
    yaw = std::remainder(yaw, 360.0f);
    return std::clamp(yaw / garageYawDegrees, 0.0f, 1.0f);
}

void ShowroomCamera::ShowView(int index) {
    if (index < 0 || std::size_t(index) >= views.size()) index = 0;
    view_ = index;
    const glm::vec3 to = views.empty() ? glm::vec3(0.0f) : views[std::size_t(index)];
    auto* driver = runtime().service<engine::TweenDriver>();
    if (!driver) {
        offset_ = to;
        return;
    }
    if (move_) driver->tweens().cancel(move_);
    engine::TweenDef def;
    def.durationSeconds = moveSeconds;
    def.curve = engine::EaseCurve::InOutQuad;
    engine::Handle<ShowroomCamera> self(*this);
    move_ = driver->tweens().tween(
        offset_, to,
        [self](glm::vec3 value) {
            if (ShowroomCamera* camera = self.get()) camera->offset_ = value;
        },
        engine::aliveWhile(std::move(def), self));
}

namespace {
// How far to move the camera along `along` (world) for the target to show at `wantedTangent`
// in the camera's `across` direction: the tangent of its angle off the camera's forward.
float slideFor(glm::vec3 toTarget, glm::vec3 across, glm::vec3 forward, glm::vec3 along, float wantedTangent) {
    const float a = glm::dot(toTarget, across), b = glm::dot(toTarget, forward);
    const float perMetre = wantedTangent * glm::dot(forward, along) - glm::dot(across, along);
    if (std::abs(perMetre) < 1e-3f) return 0.0f;
    const float slide = (wantedTangent * b - a) / perMetre;
    return std::isfinite(slide) ? slide : 0.0f;
}
}  // namespace

glm::vec3 ShowroomCamera::place() const {
    const glm::quat rotation = transform().localRotation;
    const glm::vec3 from = home_ + rotation * offset_;
    const float turn = garageTurn();
    const auto* camera = object().getComponent<engine::Camera>();
    const auto* ui = runtime().service<engine::UiSystem>();
    if (turn <= 0.0f || !camera || !ui) return from;
    const glm::vec2 screen = ui->screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return from;
    // A point shows across the screen at (the tangent of its angle off the forward) /
    // (aspect x tan(half the vertical angle)), and up it at the same over tan(half the
    // vertical angle): slide along the world's x and y until the target shows at the free
    // area's middle. Each slide barely moves the other's answer; twice round settles both.
    const float halfHeight = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float wantedAcross = (2.0f * freeAreaX - 1.0f) * (screen.x / screen.y) * halfHeight;
    const float wantedUp = (2.0f * freeAreaY - 1.0f) * halfHeight;
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 at = from;
    for (int round = 0; round < 2; ++round) {
        at.x += slideFor(target - at, right, forward, {1.0f, 0.0f, 0.0f}, wantedAcross);
        at.y += slideFor(target - at, up, forward, {0.0f, 1.0f, 0.0f}, wantedUp);
    }
    return from + (at - from) * turn;
}

void ShowroomCamera::lateUpdate() { transform().localPosition = place(); }

}  // namespace game
