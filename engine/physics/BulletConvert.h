#pragma once

#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>

#include "engine/physics/Pose.h"

// Conversions between the engine's maths types and Bullet's. Internal to modules built on Bullet.
namespace engine {

inline btVector3 toBullet(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBullet(const glm::quat& q) {
    glm::quat n = glm::normalize(q);
    return btQuaternion(n.x, n.y, n.z, n.w);
}
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBullet(const Pose& pose) {
    return btTransform(toBullet(pose.rotation), toBullet(pose.position));
}
inline Pose toPose(const btTransform& t) { return Pose{toGlm(t.getOrigin()), toGlm(t.getRotation())}; }

}  // namespace engine
