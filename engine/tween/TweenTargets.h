#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Adds "and the target still exists" to a definition's alive check, for tweens of anything
// reached through a handle (a widget's anchored position, a component's field). The setter
// should read the target through the same handle.
template <class T>
TweenDef aliveWhile(TweenDef def, Handle<T> target) {
    def.alive = [target = std::move(target), inner = std::move(def.alive)] {
        return static_cast<bool>(target) && (!inner || inner());
    };
    return def;
}

// Tweens of a scene object's transform. Each starts from the current value, keeps a handle to
// the object and ends silently once the object is destroyed (def.alive is combined with that
// check, not replaced). Angles are in degrees.
TweenId tweenLocalPosition(TweenSystem& tweens, Object& object, glm::vec3 to, TweenDef def = {});
// One axis of the local position (0 x, 1 y, 2 z): the others stay free for other motion.
TweenId tweenLocalPositionAxis(TweenSystem& tweens, Object& object, int axis, float to, TweenDef def = {});
TweenId tweenLocalScale(TweenSystem& tweens, Object& object, glm::vec3 to, TweenDef def = {});
// Local Euler angles, interpolated as angles (so 0 to 360 is one full turn, not nothing).
TweenId tweenLocalEuler(TweenSystem& tweens, Object& object, glm::vec3 toDegrees, TweenDef def = {});
// Turns about the world's vertical axis by `degrees` from the current world rotation.
TweenId tweenYawBy(TweenSystem& tweens, Object& object, float degrees, TweenDef def = {});

}  // namespace engine
