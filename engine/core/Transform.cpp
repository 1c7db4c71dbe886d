#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Transform::Transform(Object& owner) : owner_(owner), scan_(&owner.runtime().transformScanValue()) {}

const Transform::WorldCache& Transform::refresh(std::uint64_t scan) const {
    WorldCache& c = cache_;
    c.scan = scan;
    Object* parentObject = owner_.parent();
    const Transform* parent = parentObject ? &parentObject->transform() : nullptr;
    const WorldCache* above = parent ? &parent->world() : nullptr;
    const std::uint64_t parentVersion = above ? above->version : 0;
    // Compared as values, so a NaN written by damaged data is never taken for a cached value.
    if (c.version != 0 && c.parent == parent && c.parentVersion == parentVersion && c.localPosition == localPosition &&
        c.localRotation == localRotation && c.localScale == localScale) {
        return c;
    }
    return remake(above, parent, parentVersion);
}

// Kept out of refresh, which nearly always finds the cache as it was: the check then runs
// without the set-up this arithmetic needs.
[[gnu::noinline]] const Transform::WorldCache& Transform::remake(const WorldCache* above, const Transform* parent,
                                                                std::uint64_t parentVersion) const {
    WorldCache& c = cache_;
    // The same arithmetic, in the same order, as working the values out afresh: a cached
    // pose is bit for bit the one the simulation read before there was a cache.
    c.world = above ? above->world * localMatrix() : localMatrix();
    c.position = above ? glm::vec3(above->world * glm::vec4(localPosition, 1.0f)) : localPosition;
    c.rotation = above ? above->rotation * localRotation : localRotation;
    c.localPosition = localPosition;
    c.localRotation = localRotation;
    c.localScale = localScale;
    c.parent = parent;
    c.parentVersion = parentVersion;
    c.version = owner_.runtime().nextTransformVersion();
    return c;
}

const glm::mat4& Transform::worldMatrix() const { return world().world; }

glm::vec3 Transform::position() const { return world().position; }

glm::quat Transform::rotation() const { return world().rotation; }

Transform::Pose Transform::worldPose() const {
    const WorldCache& c = world();
    return {c.position, c.rotation};
}

void Transform::setPosition(const glm::vec3& world) {
    Object* parent = owner_.parent();
    localPosition = parent ? glm::vec3(glm::inverse(parent->transform().worldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

void Transform::setRotation(const glm::quat& world) {
    Object* parent = owner_.parent();
    localRotation = parent ? glm::inverse(parent->transform().rotation()) * world : world;
}

glm::quat Transform::fromEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

glm::vec3 Transform::toEulerDegrees(const glm::quat& q) {
    // Inverse of yaw * pitch * roll: the rotation matrix is R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(pitch, yaw, roll));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
        if (degrees[i] >= 360.0f) degrees[i] -= 360.0f;
    }
    return degrees;
}

glm::vec3 Transform::localEulerDegrees() const { return toEulerDegrees(localRotation); }
void Transform::setLocalEulerDegrees(const glm::vec3& degrees) { localRotation = fromEulerDegrees(degrees); }
glm::vec3 Transform::eulerDegrees() const { return toEulerDegrees(rotation()); }
void Transform::setEulerDegrees(const glm::vec3& degrees) { setRotation(fromEulerDegrees(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

}  // namespace engine
