/*
 * Starts tweens that write to an object's transform. Each function reads the object's state at the
 * call, wraps a setter that looks the object up again through a handle, and passes both to
 * TweenSystem with an alive check on the same handle. The returned id is the one TweenSystem gave.
 */
#include "engine/tween/TweenTargets.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Every transform tween keeps the object by handle: a raw pointer would dangle after the
// object is destroyed, the handle just reads as empty.
TweenDef guarded(TweenDef def, const Handle<Object>& target) { return aliveWhile(std::move(def), target); }

template <class F>
auto onTarget(const Handle<Object>& target, F apply) {
    // The generic value parameter lets one wrapper serve both float and vec3 setters; the handle
    // is copied in, so it outlives the caller's local.
    return [target, apply](auto value) {
        if (Object* o = target.get()) apply(o->transform(), value);
    };
}

}  // namespace

TweenId tweenLocalPosition(TweenSystem& tweens, Object& object, glm::vec3 to, TweenDef def) {
    const Handle<Object> target(object);
    return tweens.tween(object.transform().localPosition, to,
                        std::function<void(glm::vec3)>(onTarget(target, [](Transform& t, glm::vec3 v) { t.localPosition = v; })),
                        guarded(std::move(def), target));
}

TweenId tweenLocalPositionAxis(TweenSystem& tweens, Object& object, int axis, float to, TweenDef def) {
    // An axis outside 0 to 2 would index past the vector, so nothing is started and the null id
    // comes back.
    if (axis < 0 || axis > 2) return {};
    const Handle<Object> target(object);
    return tweens.tween(object.transform().localPosition[axis], to,
                        std::function<void(float)>(onTarget(target, [axis](Transform& t, float v) { t.localPosition[axis] = v; })),
                        guarded(std::move(def), target));
}

TweenId tweenLocalScale(TweenSystem& tweens, Object& object, glm::vec3 to, TweenDef def) {
    const Handle<Object> target(object);
    return tweens.tween(object.transform().localScale, to,
                        std::function<void(glm::vec3)>(onTarget(target, [](Transform& t, glm::vec3 v) { t.localScale = v; })),
                        guarded(std::move(def), target));
}

TweenId tweenLocalEuler(TweenSystem& tweens, Object& object, glm::vec3 toDegrees, TweenDef def) {
    const Handle<Object> target(object);
    // The path is not the shortest one: from 350 to 10 an angle runs back through 340 degrees.
    return tweens.tween(object.transform().localEulerDegrees(), toDegrees,
                        std::function<void(glm::vec3)>(onTarget(target, [](Transform& t, glm::vec3 v) { t.setLocalEulerDegrees(v); })),
                        guarded(std::move(def), target));
}

TweenId tweenYawBy(TweenSystem& tweens, Object& object, float degrees, TweenDef def) {
    const Handle<Object> target(object);
    // Each step turns this fixed start by the whole angle so far, so rounding does not build up,
    // but rotations set elsewhere meanwhile are overwritten.
    const glm::quat startRotation = object.transform().rotation();
    auto apply = [startRotation](Transform& t, float angle) {
        t.setRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)) * startRotation);
    };
    return tweens.tween(0.0f, degrees, std::function<void(float)>(onTarget(target, apply)), guarded(std::move(def), target));
}

}  // namespace engine
