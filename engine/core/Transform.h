#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

// Position, rotation and scale relative to the parent object. World values follow every
// change at once, a parent's included.
//
// The world matrix and rotation are cached. The local values are plain fields that anyone may
// write (scene data and tweens bind them by address), so no setter can raise a flag: the cache
// keeps the local values and the parent's cache version it was made from, and a read that
// finds all of them unchanged returns it as it is.
class Transform {
public:
    explicit Transform(Object& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localMatrix() const;
    const glm::mat4& worldMatrix() const;

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Both at once, for one look at the parents' caches instead of two.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    Pose worldPose() const;
    // Changes whenever the world values may have: two equal readings mean the world matrix,
    // position and rotation are the same as they were. Unique across transforms, never 0.
    std::uint64_t worldVersion() const { return world().version; }
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);

    // Euler angles in degrees (x pitch, y yaw, z roll), applied as yaw, then pitch, then roll.
    glm::vec3 localEulerDegrees() const;
    void setLocalEulerDegrees(const glm::vec3& degrees);
    glm::vec3 eulerDegrees() const;
    void setEulerDegrees(const glm::vec3& degrees);

    glm::vec3 forward() const;  // +z of the object in world space
    glm::vec3 right() const;    // +x
    glm::vec3 up() const;       // +y

    Object& object() const { return owner_; }

    static glm::quat fromEulerDegrees(const glm::vec3& degrees);
    static glm::vec3 toEulerDegrees(const glm::quat& rotation);

private:
    struct WorldCache {
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0;  // 0: never made
        std::uint64_t scan = 0;     // the transform scan it was last checked in
        glm::mat4 world{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // Brings the cache up to date with the local values and the parents' caches. Inside a scan
    // a transform already checked is taken as it is without a call: the placement check of
    // every body and trigger meets mostly those, and their shared parents again and again.
    const WorldCache& world() const {
        const std::uint64_t scan = *scan_;
        if (scan != 0 && cache_.scan == scan && cache_.version != 0) return cache_;
        return refresh(scan);
    }
    const WorldCache& refresh(std::uint64_t scan) const;
    const WorldCache& remake(const WorldCache* above, const Transform* parent, std::uint64_t parentVersion) const;

    Object& owner_;
    const std::uint64_t* scan_;  // the runtime's current transform scan
    mutable WorldCache cache_;
};

}  // namespace engine
