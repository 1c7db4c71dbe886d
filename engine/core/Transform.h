#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

// Position, rotation and scale relative to the parent object. World values are computed on
// demand by walking the parents, so a parent moved this frame is seen at once by its children.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;

    glm::vec3 position() const;
    glm::quat rotation() const;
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
    Object& owner_;
};

}  // namespace engine
