#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/BodyDef.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/PhysicsEvent.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/Pose.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

#include "engine/core/Result.h"

namespace engine {

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float fraction = 0.0f;  // 0 at the ray's start, 1 at its end
    BodyId body;
    std::uint64_t owner = 0;
};

// A Bullet world stepped from outside. Each step(seconds) is exactly one simulation step of that
// length (the game uses 0.02 s); there is no accumulator here, the caller owns the clock.
//
// Events are found after each step and buffered: trigger enter/exit once per owner per trigger
// (a body of several child shapes, or several bodies of one owner, count once), contact
// begin/end once per pair of owners. Destroying or disabling a trigger buffers the exits of
// what was inside at once. The buffer is handed out by takeEvents(); dispatching is the
// caller's business, after the step, when the world is no longer being walked.
//
// Bodies and triggers may be created and destroyed between steps and from pre-step hooks,
// never from inside Bullet callbacks.
class PhysicsWorld {
public:
    using PreStepHook = std::function<void(float seconds)>;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(glm::vec3 gravity);
    glm::vec3 gravity() const;

    // Fails, saying why, when the definition is refused.
    Result<BodyId> createBody(const BodyDef& def);
    bool destroyBody(BodyId id);
    bool isValid(BodyId id) const;
    std::size_t bodyCount() const;

    std::uint64_t owner(BodyId id) const;  // 0 for an invalid id
    Pose pose(BodyId id) const;
    // Kinematic bodies take the pose for the coming step (their velocity follows from the
    // move); static and dynamic bodies jump there.
    void setPose(BodyId id, const Pose& pose);
    glm::vec3 linearVelocity(BodyId id) const;
    glm::vec3 angularVelocity(BodyId id) const;  // radians per second, world axes
    void setLinearVelocity(BodyId id, glm::vec3 velocity);
    void setAngularVelocity(BodyId id, glm::vec3 velocity);
    void applyCentralImpulse(BodyId id, glm::vec3 impulse);
    void applyCentralForce(BodyId id, glm::vec3 forceNewtons);  // for the coming step only
    void setCollisionFilter(BodyId id, std::uint32_t group, std::uint32_t mask);
    void wake(BodyId id);
    bool isSleeping(BodyId id) const;

    Result<TriggerId> createTrigger(const TriggerDef& def);
    bool destroyTrigger(TriggerId id);
    bool isValid(TriggerId id) const;
    std::uint64_t owner(TriggerId id) const;
    Pose pose(TriggerId id) const;
    void setPose(TriggerId id, const Pose& pose);
    void setEnabled(TriggerId id, bool enabled);
    bool isEnabled(TriggerId id) const;

    // Closest hit along the segment; triggers are left out of the default mask.
    std::optional<RayHit> raycast(glm::vec3 from, glm::vec3 to,
                                  std::uint32_t mask = CollisionGroup::AllButTriggers) const;

    // Hooks run at the start of every step, in the order added (vehicle forces, holds).
    int addPreStepHook(PreStepHook hook);
    void removePreStepHook(int hookId);

    void step(float seconds);
    std::uint64_t stepCount() const { return stepCount_; }
    std::vector<PhysicsEvent> takeEvents();
    const std::vector<PhysicsEvent>& pendingEvents() const { return events_; }


    // For engine modules built on Bullet (vehicle, traffic): the pointers live as long as the
    // world and the body; never keep them across a destroy.
    btDiscreteDynamicsWorld& bulletWorld();
    btRigidBody* bulletBody(BodyId id);

private:
    struct BodySlot;
    struct TriggerSlot;
    struct Impl;

    BodySlot* body(BodyId id);
    const BodySlot* body(BodyId id) const;
    TriggerSlot* trigger(TriggerId id);
    const TriggerSlot* trigger(TriggerId id) const;
    void collectEvents();
    void emitExits(TriggerSlot& slot);

    std::unique_ptr<Impl> impl_;
    std::vector<PhysicsEvent> events_;
    std::uint64_t stepCount_ = 0;
};

}  // namespace engine
