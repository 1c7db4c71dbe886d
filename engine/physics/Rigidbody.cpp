/*
 * Forwards velocity and impulse calls to the world's body for the component's object, and marks
 * that object dirty in the physics system when the component is enabled, disabled or destroyed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
// Callers test the result for null: without a physics system, reads give a zero vector and writes
// do nothing.
PhysicsSystem* systemOf(const Component& c) { return c.runtime().service<PhysicsSystem>(); }
}  // namespace

glm::vec3 Rigidbody::velocity() const {
    PhysicsSystem* s = systemOf(*this);
    // The body id is looked up on each call and not kept, so no stale id can linger here after a
    // body is replaced.
    return s ? s->world().linearVelocity(s->bodyOf(object())) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (PhysicsSystem* s = systemOf(*this)) s->world().setLinearVelocity(s->bodyOf(object()), v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsSystem* s = systemOf(*this);
    return s ? s->world().angularVelocity(s->bodyOf(object())) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
    if (PhysicsSystem* s = systemOf(*this)) s->world().setAngularVelocity(s->bodyOf(object()), v);
}

void Rigidbody::addImpulse(const glm::vec3& impulse) {
    if (PhysicsSystem* s = systemOf(*this)) s->world().applyCentralImpulse(s->bodyOf(object()), impulse);
}

void Rigidbody::onEnable() {
    if (PhysicsSystem* s = systemOf(*this)) s->markDirty(object());
}

void Rigidbody::onDisable() {
    if (PhysicsSystem* s = systemOf(*this)) s->markDirty(object());
}

void Rigidbody::onDestroy() {
    if (auto* system = systemOf(*this)) system->markDirty(object());
}

}  // namespace engine
