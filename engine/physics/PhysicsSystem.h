#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Object;
class TypeRegistry;

// The physics world inside the runtime: one fixed step per physics phase. It keeps the bodies
// and triggers of the scene's Rigidbody and Collider components, maps the world's owner ids to
// scene objects, and after each step hands trigger and contact events to the components of both
// objects, each told of the other, skipping any pair where one side is gone by then.
class PhysicsSystem : public System {
public:
    PhysicsWorld& world() { return world_; }

    void physicsStep(Runtime& runtime, float seconds) override;

    // The object's bodies are rebuilt from its components before the next step.
    void markDirty(Object& object);
    // A stable owner id for the object, for bodies made elsewhere (the vehicle's chassis).
    std::uint64_t ownerOf(Object& object);
    Object* objectOf(std::uint64_t owner) const;
    // A dynamic body made elsewhere that moves the object after each step; detach before
    // destroying it.
    void attachBody(Object& object, BodyId body);
    void detachBody(Object& object);
    BodyId bodyOf(const Object& object) const;
    // Applies pending rebuilds now (also done at the start of every step).
    void flush();

private:
    // Puts every static or kinematic body and every trigger where its object now stands.
    void placeFromTransforms(Runtime& runtime);
    struct Entry {
        Handle<Object> object;
        const Object* key = nullptr;  // its place in owners_, to forget it once the object is gone
        BodyId body;
        bool external = false;
        BodyType type = BodyType::Static;
        Pose placed;  // where a static body was put, to notice moves
        // The object's world version when its static body and triggers were last found in
        // place: while it reads the same, nothing of theirs can have moved.
        std::uint64_t placedVersion = 0;
        struct Trigger {
            TriggerId id;
            glm::vec3 centre;  // the collider's, in the object's space
            Pose placed;       // where it was last put, to notice moves
        };
        std::vector<Trigger> triggers;
    };

    void rebuild(std::uint64_t owner);
    void clear(Entry& entry);

    PhysicsWorld world_;
    std::uint64_t nextOwner_ = 1;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<const Object*, std::uint64_t> owners_;
    std::vector<std::uint64_t> dirty_;
    std::vector<std::string> failures_;  // refused colliders, logged at the next step
};

// Registers Rigidbody, Collider and TriggerVolume for scene data.
void registerPhysicsTypes(TypeRegistry& types);

}  // namespace engine
