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

glm::vec3 ShowroomCamera::place() const {
    const glm::quat rotation = transform().localRotation;
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 from = home_ + rotation * offset_;
    const float turn = garageTurn();
    const auto* camera = object().getComponent<engine::Camera>();
    const auto* ui = runtime().service<engine::UiSystem>();
    if (turn <= 0.0f || !camera || !ui) return from;
    const glm::vec2 screen = ui->screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return from;
    // Across the screen the car shows at (its bearing's tangent) / (aspect x tan(half the
    // vertical angle)); slide along the world's x until it shows at the free area's middle.
    const float aspect = screen.x / screen.y;
    const float wanted = (2.0f * freeAreaX - 1.0f) * aspect * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const glm::vec3 toCar = target - from;
    const float across = glm::dot(toCar, right), ahead = glm::dot(toCar, forward);
    const float perMetre = wanted * forward.x - right.x;
    if (std::abs(perMetre) < 1e-3f) return from;
    const float slide = (wanted * ahead - across) / perMetre;
    if (!std::isfinite(slide)) return from;
    return from + glm::vec3(slide * turn, 0.0f, 0.0f);
}

void ShowroomCamera::lateUpdate() { transform().localPosition = place(); }

}  // namespace game
