/*
 * Keeps the physics world in line with the scene and carries results back. Component changes only
 * queue an owner id in dirty_; flush then destroys and rebuilds that owner's body and triggers
 * from the components as they stand. A step flushes, places static and kinematic bodies and
 * triggers from their transforms, advances the world, writes dynamic poses back to the transforms
 * and lastly delivers events. Owner ids link the two sides: owners_ goes from object address to
 * id, entries_ from id to object handle, body and triggers.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerVolume.h"

namespace engine {

namespace {

Pose worldPose(const Object& object) {
    const Transform::Pose pose = object.transform().worldPose();
    return Pose{pose.position, pose.rotation};
}

bool samePose(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

Rigidbody* activeBody(const Object& object) {
    Rigidbody* body = object.getComponent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

// The object whose body a collider on `object` belongs to: the nearest with a Rigidbody.
const Object* bodyOwner(const Object& object) {
    // The search starts at the object itself, so an active Rigidbody on a child takes that child's
    // colliders away from a parent's body.
    for (const Object* o = &object; o; o = o->parent())
        if (activeBody(*o)) return o;
    return nullptr;
}

std::vector<Collider*> ownColliders(const Object& object) {
    std::vector<Collider*> out;
    for (const auto& c : object.components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->alive() && collider->isActiveAndEnabled())
            out.push_back(collider);
    return out;
}

}  // namespace

// An address can be used again by a new object after the old one is gone. The id found by address
// therefore counts only while its entry's handle still leads to this object; otherwise a fresh id
// is given and replaces the old one in owners_.
std::uint64_t PhysicsSystem::ownerOf(Object& object) {
    auto found = owners_.find(&object);
    if (found != owners_.end()) {
        auto entry = entries_.find(found->second);
        if (entry != entries_.end() && entry->second.object.get() == &object) return found->second;
        // A destroyed object's handle already reads empty, but its entry is still the one whose
        // bodies must go (its components ask from their onDestroy).
        if (entry != entries_.end() && object.isDestroyed() && !entry->second.object) return found->second;
    }
    // Ids start at 1, so 0 has no entry: rebuild finds nothing for it and returns.
    if (object.isDestroyed()) return 0;  // nothing to build for it, nothing to remember
    const std::uint64_t owner = nextOwner_++;
    owners_[&object] = owner;
    Entry& entry = entries_[owner];
    entry.object = Handle<Object>(object);
    entry.key = &object;
    return owner;
}

Object* PhysicsSystem::objectOf(std::uint64_t owner) const {
    auto found = entries_.find(owner);
    return found == entries_.end() ? nullptr : found->second.object.get();
}

void PhysicsSystem::markDirty(Object& object) { dirty_.push_back(ownerOf(object)); }

void PhysicsSystem::attachBody(Object& object, BodyId body) {
    const std::uint64_t owner = ownerOf(object);
    Entry& entry = entries_[owner];
    // A body built here is destroyed before the attached one takes its place. A body attached
    // earlier is merely let go, since its maker destroys it.
    if (!entry.external) clear(entry);
    entry.body = body;
    entry.external = true;
    entry.type = BodyType::Dynamic;
    object.runtime().motion().track(object);
}

// Queues a rebuild, so that the object's own Collider and Rigidbody components can give it a body
// again once the attached one is gone.
void PhysicsSystem::detachBody(Object& object) {
    auto found = owners_.find(&object);
    if (found == owners_.end()) return;
    Entry& entry = entries_[found->second];
    if (!entry.external) return;
    entry.external = false;
    entry.body = {};
    dirty_.push_back(found->second);
}

BodyId PhysicsSystem::bodyOf(const Object& object) const {
    auto found = owners_.find(&object);
    if (found == owners_.end()) return {};
    auto entry = entries_.find(found->second);
    return entry != entries_.end() && entry->second.object.get() == &object ? entry->second.body : BodyId{};
}

// An attached body is left alone, because it belongs to its maker. Destroying a trigger makes the
// world queue exits for whatever was inside, and these go out after the next step.
void PhysicsSystem::clear(Entry& entry) {
    if (!entry.external && entry.body) world_.destroyBody(entry.body);
    if (!entry.external) entry.body = {};
    for (const Entry::Trigger& trigger : entry.triggers) world_.destroyTrigger(trigger.id);
    entry.triggers.clear();
}

// Starts from nothing each time: the old pieces go first, then triggers are made, then one body
// from the solid colliders. An early return therefore leaves the object without whatever comes
// after it.
void PhysicsSystem::rebuild(std::uint64_t owner) {
    auto found = entries_.find(owner);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    clear(entry);
    entry.placedVersion = 0;
    Object* object = entry.object.get();
    if (!object) {
        if (entry.external) return;
        // The address may already belong to a newer object with its own owner id.
        if (auto key = owners_.find(entry.key); key != owners_.end() && key->second == owner) owners_.erase(key);
        entries_.erase(found);
        return;
    }
    if (!object->activeInHierarchy()) return;

    for (Collider* c : ownColliders(*object)) {
        if (!c->isTrigger) continue;
        TriggerDef def;
        def.shape = c->shapeDef();
        Pose pose = worldPose(*object);
        // The centre is in the object's space, so it is turned by the object's rotation before it
        // is added. The scale is not applied.
        pose.position += pose.rotation * c->center;
        def.pose = pose;
        def.owner = owner;
        // A negative mask becomes 0, which createTrigger reads as cars only.
        def.detectMask = static_cast<std::uint32_t>(std::max(0, c->detectMask));
        if (Result<TriggerId> made = world_.createTrigger(def)) entry.triggers.push_back({made.value(), c->center, pose});
    }
    if (entry.external) return;

    Rigidbody* body = activeBody(*object);
    if (!body) {
        // This object's solid colliders belong to a body further up, so that owner is queued and
        // no body is made here. The flush in progress reaches it later in the same walk.
        if (const Object* holder = bodyOwner(*object); holder && holder != object) {
            dirty_.push_back(ownerOf(const_cast<Object&>(*holder)));
            return;
        }
    }
    std::vector<Collider*> solids;
    if (body) {
        // Colliders below a nearer active Rigidbody are left out; they go into that one's body, so
        // no collider is built into two.
        for (Collider* c : object->getComponentsInChildren<Collider>())
            if (!c->isTrigger && c->isActiveAndEnabled() && bodyOwner(c->object()) == object) solids.push_back(c);
    } else {
        for (Collider* c : ownColliders(*object))
            if (!c->isTrigger) solids.push_back(c);
    }
    if (solids.empty()) return;

    const Pose bodyPose = worldPose(*object);
    BodyDef def;
    def.pose = bodyPose;
    def.owner = owner;
    // One centred collider on the object itself has the same origin as the body and needs no
    // compound. A single box with centre (0, 1, 0) does need one, to hold its offset.
    if (solids.size() == 1 && &solids[0]->object() == object && solids[0]->center == glm::vec3(0.0f)) {
        def.shape = solids[0]->shapeDef();
    } else {
        def.shape = ShapeDef::compound();
        const glm::quat inverse = glm::inverse(bodyPose.rotation);
        for (Collider* c : solids) {
            const Pose at = worldPose(c->object());
            const glm::vec3 centre = at.position + at.rotation * c->center;
            // World poses are brought into the body's space. With the body at (10, 0, 0) turned 90
            // degrees about Y and a collider centred at (10, 0, -2), the difference (0, 0, -2)
            // becomes (2, 0, 0).
            def.shape.addChild(c->shapeDef(), Pose{inverse * (centre - bodyPose.position), inverse * at.rotation});
        }
    }
    def.type = body ? (body->isKinematic ? BodyType::Kinematic : BodyType::Dynamic) : BodyType::Static;
    if (body) {
        def.massKg = body->mass;
        def.linearDamping = body->linearDamping;
        def.angularDamping = body->angularDamping;
        // A negative or zero group reaches createBody as 0, which picks the default group for the
        // body's type.
        def.group = static_cast<std::uint32_t>(std::max(0, body->collisionGroup));
    }
    entry.type = def.type;
    entry.placed = bodyPose;
    Result<BodyId> made = world_.createBody(def);
    // A refused body leaves a null id, which the placing and write-back loops pass over. The
    // reason is kept for physicsStep to log.
    entry.body = made ? made.value() : BodyId{};
    if (!made) failures_.push_back(object->name + ": " + made.error());
    // What moves in steps is drawn between its last two step poses.
    if (entry.body && def.type != BodyType::Static) object->runtime().motion().track(*object);
}

void PhysicsSystem::flush() {
    // Rebuilding may queue a parent's body; the list grows while it is walked.
    for (std::size_t i = 0; i < dirty_.size(); ++i) {
        const std::uint64_t owner = dirty_[i];
        // An owner that stands earlier in the list is already rebuilt from the present components,
        // so it is skipped. For the list 4, 7, 4 the last entry does nothing. This also stops
        // children of one parent from rebuilding it again and again.
        if (std::find(dirty_.begin(), dirty_.begin() + static_cast<std::ptrdiff_t>(i), owner) !=
            dirty_.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        rebuild(owner);
    }
    dirty_.clear();
}

void PhysicsSystem::placeFromTransforms(Runtime& runtime) {
    // Only reads of transforms here: the town's sensors share their parents, each checked once.
    const TransformScan scan(runtime);
    for (auto& [owner, entry] : entries_) {
        // Dynamic bodies are driven by the simulation and attached ones by their maker, so neither
        // is placed from the transform; their objects' triggers still are.
        const bool placesBody = entry.body && !entry.external && entry.type != BodyType::Dynamic;
        if (entry.triggers.empty() && !placesBody) continue;
        Object* object = entry.object.get();
        if (!object) continue;
        const std::uint64_t version = object->transform().worldVersion();
        // Kinematic bodies are handed their pose every step, even when the version has not
        // changed.
        if (version == entry.placedVersion && entry.type != BodyType::Kinematic) continue;
        entry.placedVersion = version;
        const Pose pose = worldPose(*object);
        // Most triggers never move (road sensors); putting one where it already is would only
        // make the broadphase look at it again.
        for (Entry::Trigger& trigger : entry.triggers) {
            const Pose at{pose.position + pose.rotation * trigger.centre, pose.rotation};
            if (samePose(at, trigger.placed)) continue;
            world_.setPose(trigger.id, at);
            trigger.placed = at;
        }
        if (!entry.body || entry.external) continue;
        if (entry.type == BodyType::Kinematic) {
            world_.setPose(entry.body, pose);
        } else if (entry.type == BodyType::Static && !samePose(pose, entry.placed)) {
            world_.setPose(entry.body, pose);
            entry.placed = pose;
        }
    }
}

// The order matters: rebuilt bodies must exist before they are placed, placing must come before
// the world steps, and transforms must hold the new poses before event handlers read them.
void PhysicsSystem::physicsStep(Runtime& runtime, float seconds) {
    // Objects destroyed without telling (a whole scene unloaded at once) leave their bodies to
    // be swept here.
    for (auto& [owner, entry] : entries_) {
        // Only queued here, because rebuild erases from entries_ and that would upset this loop.
        if (!entry.object && !entry.external) dirty_.push_back(owner);
    }
    flush();
    for (const std::string& failure : failures_) runtime.log().warning("physics: collider refused: " + failure);
    failures_.clear();

    placeFromTransforms(runtime);
    world_.step(seconds);

    for (auto& [owner, entry] : entries_) {
        // Attached bodies are marked Dynamic and so move their objects here too. The validity
        // check covers one that was destroyed without being detached.
        if (!entry.body || entry.type != BodyType::Dynamic) continue;
        Object* object = entry.object.get();
        if (!object || !world_.isValid(entry.body)) continue;
        const Pose pose = world_.pose(entry.body);
        object->transform().setPosition(pose.position);
        object->transform().setRotation(pose.rotation);
    }

    // The events are taken out of the world first, so anything a handler causes there is queued
    // for a later step and does not disturb this loop.
    for (const PhysicsEvent& e : world_.takeEvents()) {
        // Each call may destroy either side; look both up again before the second.
        const auto deliver = [&](std::uint64_t self, std::uint64_t other) {
            Object* a = objectOf(self);
            Object* b = objectOf(other);
            if (!a || !b) return;
            switch (e.type) {
                case PhysicsEventType::TriggerEnter: runtime.sendTriggerEnter(*a, *b); break;
                case PhysicsEventType::TriggerExit: runtime.sendTriggerExit(*a, *b); break;
                case PhysicsEventType::ContactBegin: runtime.sendContactBegin(*a, *b); break;
                case PhysicsEventType::ContactEnd: break;
            }
        };
        deliver(e.owner, e.otherOwner);
        deliver(e.otherOwner, e.owner);
    }
}

void registerPhysicsTypes(TypeRegistry& types) {
    types.component<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("linearDamping", &Rigidbody::linearDamping)
        .field("angularDamping", &Rigidbody::angularDamping)
        .field("collisionGroup", &Rigidbody::collisionGroup);
    // One list serves both component types, so a field added here is registered for Collider and
    // TriggerVolume alike.
    const auto colliderFields = [](auto builder) {
        builder.field("shape", &Collider::shape)
            .field("center", &Collider::center)
            .field("size", &Collider::size)
            .field("radius", &Collider::radius)
            .field("height", &Collider::height)
            .field("isTrigger", &Collider::isTrigger)
            .field("detectMask", &Collider::detectMask);
    };
    colliderFields(types.component<Collider>("Collider"));
    colliderFields(types.component<TriggerVolume>("TriggerVolume"));
}

}  // namespace engine
