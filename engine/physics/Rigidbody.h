#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// Makes its object (with the colliders on it and on children without a body of their own) a
// moving body. Dynamic bodies move their object after each step; kinematic bodies follow their
// object's transform, set by their owner, into each step.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    int collisionGroup = 0;  // 0: chosen by kind; CollisionGroup::Car for cars that triggers see

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);
    void addImpulse(const glm::vec3& impulse);

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace engine
