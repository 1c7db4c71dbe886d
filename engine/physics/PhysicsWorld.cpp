/*
 * Wraps a Bullet world behind ids, and turns its contact manifolds into enter, exit, begin and end
 * events. Bodies and triggers live in slots that are reused; an id is turned into a slot by body()
 * or trigger(), which reject stale ones. Each Bullet object carries its slot index and its kind,
 * so ray hits and manifolds lead back to owners. A step runs the hooks, advances Bullet once, then
 * compares the contacts with those remembered from the step before. Events gather in events_ until
 * takeEvents empties it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

namespace {

// Stored as user index 2 on each Bullet object, beside the slot index in user index 1. The kind
// must be read first, because the same index may be in use in both slot lists.
constexpr int kKindBody = 1;
constexpr int kKindTrigger = 2;

// A trigger's or a contact pair's membership this step. Points inside (distance below 0) make
// a pair start touching; once touching it stays so while the manifold keeps any point at all,
// so a body resting on an edge does not flicker in and out.
struct TriggerEntry {
    std::uint32_t trigger;
    std::uint64_t owner;
    bool touching;
};
struct ContactEntry {
    std::uint64_t a;
    std::uint64_t b;
    bool touching;
};

struct ContactPair {
    std::uint64_t a;
    std::uint64_t b;
    int missedSteps;
};
// The number of steps without points that a contact survives. Misses 1 and 2 keep the pair, the
// third exceeds 2 and ends it.
constexpr int kContactGraceSteps = 2;

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The length test turns away a rotation of all zeros, which is finite but describes no
// orientation. It does not ask for exact unit length.
bool poseFinite(const Pose& p) {
    return finite(p.position) && std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) &&
           std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) && glm::length(p.rotation) > 0.5f;
}

// Steps over 0 when the counter wraps, since 0 marks a null id. It runs on both creation and
// destruction: a new slot goes from 0 to 1 when first used, to 2 when freed and to 3 when used
// again, so an id holding 1 no longer matches.
void nextGeneration(std::uint32_t& generation) {
    ++generation;
    if (generation == 0) generation = 1;
}

}  // namespace

// The Bullet body points at the shape and the motion state without owning them. Members are
// destroyed in reverse order, so body must stay declared last. The slots themselves may move when
// their list grows, but what the pointers own stays put, which keeps the addresses held by Bullet
// good.
struct PhysicsWorld::BodySlot {
    std::uint32_t generation = 0;
    bool live = false;
    BodyType type = BodyType::Static;
    std::uint64_t owner = 0;
    std::unique_ptr<BuiltShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;  // kinematic bodies only
    std::unique_ptr<btRigidBody> body;
};

// The ghost object points at the shape, so it is declared after it and goes first. The inside list
// must stay sorted, because collectEvents searches it by halves and compares it whole.
struct PhysicsWorld::TriggerSlot {
    std::uint32_t generation = 0;
    bool live = false;
    bool enabled = false;
    std::uint32_t detectMask = CollisionGroup::Car;
    std::uint64_t owner = 0;
    std::unique_ptr<BuiltShape> shape;
    std::unique_ptr<btGhostObject> object;
    std::vector<std::uint64_t> inside;  // sorted owners inside after the last step
};

namespace {
// Bullet sets aside room for 4,096 contact manifolds and as many collision algorithms up front
// (4 MB), every one of them written to when the pool is made, so all of it is resident for the
// whole run. Past the pools it allocates one at a time, as pairs start to touch: the sizes
// change memory, not behaviour, and a pair that starts touching is rare next to a step.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

// Bullet refreshes the bounds of every active object each step, and a trigger never stops
// being active: the town's few hundred road sensors cost more in that refresh than the car's
// whole step. A trigger moves only through setPose, which refreshes its bounds there and then.
class TriggerAwareWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Takes the place of Bullet's own loop and differs in skipping triggers. Moving a trigger's
    // transform without going through setPose would leave its bounds in the broadphase where they
    // were.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (object->getUserIndex2() == kKindTrigger) continue;
            if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
        }
    }
};
}  // namespace

// Order matters here: the world is built from pointers to the four members above it, so they must
// be made before it and outlive it. The slot lists come after the world and are therefore
// destroyed before it. The scratch lists hold nothing between steps that is relied on; they are
// kept for their memory.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    TriggerAwareWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<BodySlot> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::size_t liveBodies = 0;
    std::vector<TriggerSlot> triggers;
    std::vector<std::uint32_t> freeTriggers;

    std::vector<std::pair<int, PreStepHook>> hooks;
    int nextHookId = 1;

    std::vector<ContactPair> contacts;  // sorted by owners, after the last step
    std::vector<TriggerEntry> triggerScratch;
    std::vector<ContactEntry> contactScratch;
    std::vector<std::uint64_t> insideScratch;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    // Only moving objects need their bounds refreshed each step; static ones are refreshed
    // by hand when moved.
    impl_->world.setForceUpdateAllAabbs(false);
}

// Bullet holds bare pointers to the bodies and ghost objects, and the slot lists die before the
// world does. Everything still in the world is taken out first, so the world's own destructor does
// not reach freed objects. A disabled trigger is not in the world and needs no removal.
PhysicsWorld::~PhysicsWorld() {
    for (BodySlot& slot : impl_->bodies)
        if (slot.live) impl_->world.removeRigidBody(slot.body.get());
    for (TriggerSlot& slot : impl_->triggers)
        if (slot.live && slot.enabled) impl_->world.removeCollisionObject(slot.object.get());
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    if (finite(gravity)) impl_->world.setGravity(toBullet(gravity));
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

// Gives null for a null id, an index out of range, a free slot or an older generation, and callers
// treat that as nothing to do. The pointer must not be kept across createBody, which may move the
// slots.
PhysicsWorld::BodySlot* PhysicsWorld::body(BodyId id) {
    if (!id || id.index >= impl_->bodies.size()) return nullptr;
    BodySlot& slot = impl_->bodies[id.index];
    return slot.live && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::BodySlot* PhysicsWorld::body(BodyId id) const {
    return const_cast<PhysicsWorld*>(this)->body(id);
}

PhysicsWorld::TriggerSlot* PhysicsWorld::trigger(TriggerId id) {
    if (!id || id.index >= impl_->triggers.size()) return nullptr;
    TriggerSlot& slot = impl_->triggers[id.index];
    return slot.live && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::TriggerSlot* PhysicsWorld::trigger(TriggerId id) const {
    return const_cast<PhysicsWorld*>(this)->trigger(id);
}

// Everything that can be refused is checked before a slot is taken, so a failure leaves the world
// and the free list as they were.
Result<BodyId> PhysicsWorld::createBody(const BodyDef& def) {
    if (!poseFinite(def.pose)) return fail("body pose is not finite");
    const bool dynamic = def.type == BodyType::Dynamic;
    if (dynamic && !(std::isfinite(def.massKg) && def.massKg > 0.0f && def.massKg < 1e9f))
        return fail("dynamic body needs a positive finite mass");
    Result<std::unique_ptr<BuiltShape>> built = buildShape(def.shape, !dynamic);
    if (!built) return fail(built.error());
    std::unique_ptr<BuiltShape> shape = std::move(built.value());

    std::uint32_t index;
    if (!impl_->freeBodies.empty()) {
        index = impl_->freeBodies.back();
        impl_->freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->bodies.size());
        impl_->bodies.emplace_back();
    }
    // Taken only after the list may have grown, since growth moves the slots and would leave an
    // earlier reference dangling.
    BodySlot& slot = impl_->bodies[index];
    nextGeneration(slot.generation);
    slot.live = true;
    slot.type = def.type;
    slot.owner = def.owner;
    slot.shape = std::move(shape);

    const btTransform start = toBullet(def.pose);
    // Bullet takes a mass of 0 to mean a body that forces do not move, so static and kinematic
    // bodies get 0 whatever mass the definition gives.
    const float mass = dynamic ? def.massKg : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) slot.shape->shape->calculateLocalInertia(mass, inertia);
    // Bullet reads this motion state each step and works out the body's velocity from the change,
    // which is how a moving platform carries or pushes dynamic bodies. Its presence is also how
    // pose and setPose recognise a kinematic body.
    if (def.type == BodyType::Kinematic) slot.motion = std::make_unique<btDefaultMotionState>(start);
    btRigidBody::btRigidBodyConstructionInfo info(mass, slot.motion.get(), slot.shape->shape.get(), inertia);
    info.m_startWorldTransform = start;
    info.m_friction = def.friction;
    info.m_restitution = def.restitution;
    info.m_linearDamping = def.linearDamping;
    info.m_angularDamping = def.angularDamping;
    slot.body = std::make_unique<btRigidBody>(info);
    slot.body->setUserIndex(static_cast<int>(index));
    slot.body->setUserIndex2(kKindBody);

    std::uint32_t group = def.group;
    std::uint32_t mask = def.mask;
    // The sixteen group bits without Static and Kinematic, 0xFFF9. As the default mask it keeps
    // fixed bodies from being tested against one another, where no response could follow.
    constexpr std::uint32_t kNotFixed = CollisionGroup::All & ~(CollisionGroup::Static | CollisionGroup::Kinematic);
    switch (def.type) {
        case BodyType::Static:
            if (group == 0) group = CollisionGroup::Static;
            if (mask == 0) mask = kNotFixed;
            break;
        case BodyType::Kinematic:
            slot.body->setCollisionFlags(slot.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body must stay active: setPose only changes its motion state, and
            // updateAabbs refreshes the bounds of active objects alone.
            slot.body->setActivationState(DISABLE_DEACTIVATION);
            if (group == 0) group = CollisionGroup::Kinematic;
            if (mask == 0) mask = kNotFixed;
            break;
        case BodyType::Dynamic:
            if (!def.canSleep) slot.body->setActivationState(DISABLE_DEACTIVATION);
            if (group == 0) group = CollisionGroup::Default;
            if (mask == 0) mask = CollisionGroup::All;
            break;
    }
    // Comes after the flags are set, because Bullet looks at them on adding to decide whether the
    // body gets the world's gravity.
    impl_->world.addRigidBody(slot.body.get(), static_cast<int>(group), static_cast<int>(mask));
    ++impl_->liveBodies;
    return BodyId{index, slot.generation};
}

// The body leaves the world before it is freed, and is freed before the motion state and shape it
// points to. No event is raised here; its contacts and trigger memberships run out in later calls
// to collectEvents. The generation moves on at once, so copies of the id stop working before the
// slot is reused.
bool PhysicsWorld::destroyBody(BodyId id) {
    BodySlot* slot = body(id);
    if (!slot) return false;
    impl_->world.removeRigidBody(slot->body.get());
    slot->body.reset();
    slot->motion.reset();
    slot->shape.reset();
    slot->live = false;
    nextGeneration(slot->generation);
    impl_->freeBodies.push_back(id.index);
    --impl_->liveBodies;
    return true;
}

bool PhysicsWorld::isValid(BodyId id) const { return body(id) != nullptr; }
std::size_t PhysicsWorld::bodyCount() const { return impl_->liveBodies; }

std::uint64_t PhysicsWorld::owner(BodyId id) const {
    const BodySlot* slot = body(id);
    return slot ? slot->owner : 0;
}

Pose PhysicsWorld::pose(BodyId id) const {
    const BodySlot* slot = body(id);
    if (!slot) return {};
    // The motion state holds the pose last set, even when no step has yet carried it into the
    // body.
    if (slot->motion) {
        btTransform t;
        slot->motion->getWorldTransform(t);
        return toPose(t);
    }
    return toPose(slot->body->getWorldTransform());
}

// A kinematic pose waits in the motion state for the next step, so Bullet sees a movement and not
// a jump. Static and dynamic bodies are moved on the spot, and a dynamic body keeps its
// velocities.
void PhysicsWorld::setPose(BodyId id, const Pose& pose) {
    BodySlot* slot = body(id);
    if (!slot || !poseFinite(pose)) return;
    const btTransform t = toBullet(pose);
    if (slot->motion) {
        slot->motion->setWorldTransform(t);
        return;
    }
    slot->body->setWorldTransform(t);
    // The interpolation transform is kept equal, so that nothing Bullet derives from it still
    // refers to the old place.
    slot->body->setInterpolationWorldTransform(t);
    if (slot->type == BodyType::Dynamic) slot->body->activate(true);
    impl_->world.updateSingleAabb(slot->body.get());
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const BodySlot* slot = body(id);
    return slot ? toGlm(slot->body->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodySlot* slot = body(id);
    return slot ? toGlm(slot->body->getAngularVelocity()) : glm::vec3(0.0f);
}

// This and the next three methods share their rules: a stale id, a body that is not dynamic or a
// value that is not finite is ignored, and the body is woken, since a sleeping one would not be
// moved by the step.
void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
    BodySlot* slot = body(id);
    if (!slot || slot->type != BodyType::Dynamic || !finite(velocity)) return;
    slot->body->setLinearVelocity(toBullet(velocity));
    slot->body->activate(true);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodySlot* slot = body(id);
    if (!slot || slot->type != BodyType::Dynamic || !finite(velocity)) return;
    slot->body->setAngularVelocity(toBullet(velocity));
    slot->body->activate(true);
}

void PhysicsWorld::applyCentralImpulse(BodyId id, glm::vec3 impulse) {
    BodySlot* slot = body(id);
    if (!slot || slot->type != BodyType::Dynamic || !finite(impulse)) return;
    slot->body->applyCentralImpulse(toBullet(impulse));
    slot->body->activate(true);
}

void PhysicsWorld::applyCentralForce(BodyId id, glm::vec3 forceNewtons) {
    BodySlot* slot = body(id);
    if (!slot || slot->type != BodyType::Dynamic || !finite(forceNewtons)) return;
    slot->body->applyCentralForce(toBullet(forceNewtons));
    slot->body->activate(true);
}

// Bullet fixes the group and mask when an object is added, so the body is taken out and put back.
// The values are used as given: a 0 here matches nothing, while in createBody it asks for the
// default.
void PhysicsWorld::setCollisionFilter(BodyId id, std::uint32_t group, std::uint32_t mask) {
    BodySlot* slot = body(id);
    if (!slot) return;
    impl_->world.removeRigidBody(slot->body.get());
    impl_->world.addRigidBody(slot->body.get(), static_cast<int>(group), static_cast<int>(mask));
}

void PhysicsWorld::wake(BodyId id) {
    BodySlot* slot = body(id);
    if (slot && slot->type == BodyType::Dynamic) slot->body->activate(true);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodySlot* slot = body(id);
    return slot && slot->type == BodyType::Dynamic && slot->body->getActivationState() == ISLAND_SLEEPING;
}

Result<TriggerId> PhysicsWorld::createTrigger(const TriggerDef& def) {
    if (!poseFinite(def.pose)) return fail("trigger pose is not finite");
    Result<std::unique_ptr<BuiltShape>> built = buildShape(def.shape, true);
    if (!built) return fail(built.error());
    std::unique_ptr<BuiltShape> shape = std::move(built.value());
    std::uint32_t index;
    if (!impl_->freeTriggers.empty()) {
        index = impl_->freeTriggers.back();
        impl_->freeTriggers.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->triggers.size());
        impl_->triggers.emplace_back();
    }
    TriggerSlot& slot = impl_->triggers[index];
    nextGeneration(slot.generation);
    slot.live = true;
    // Must be false before setEnabled is called below, which returns early when the state is
    // unchanged and would leave the trigger out of the world.
    slot.enabled = false;
    slot.owner = def.owner;
    slot.detectMask = def.detectMask ? def.detectMask : CollisionGroup::Car;
    slot.inside.clear();
    slot.shape = std::move(shape);
    slot.object = std::make_unique<btGhostObject>();
    slot.object->setCollisionShape(slot.shape->shape.get());
    slot.object->setWorldTransform(toBullet(def.pose));
    // Overlaps still produce manifolds for collectEvents to read, but the solver does not push the
    // bodies apart.
    slot.object->setCollisionFlags(slot.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    slot.object->setUserIndex(static_cast<int>(index));
    slot.object->setUserIndex2(kKindTrigger);
    const TriggerId id{index, slot.generation};
    setEnabled(id, def.enabled);
    return id;
}

// Tells of everything still inside and forgets it. A trigger enabled again therefore starts empty
// and reports a new enter for a body that has stayed in it.
void PhysicsWorld::emitExits(TriggerSlot& slot) {
    for (std::uint64_t other : slot.inside)
        events_.push_back(PhysicsEvent{PhysicsEventType::TriggerExit, slot.owner, other});
    slot.inside.clear();
}

bool PhysicsWorld::destroyTrigger(TriggerId id) {
    TriggerSlot* slot = trigger(id);
    if (!slot) return false;
    // Done while the slot is still live, because setEnabled looks the id up again. It takes the
    // object out of the world and queues the exits under the owner the slot still holds.
    setEnabled(id, false);
    slot->object.reset();
    slot->shape.reset();
    slot->live = false;
    nextGeneration(slot->generation);
    impl_->freeTriggers.push_back(id.index);
    return true;
}

bool PhysicsWorld::isValid(TriggerId id) const { return trigger(id) != nullptr; }

std::uint64_t PhysicsWorld::owner(TriggerId id) const {
    const TriggerSlot* slot = trigger(id);
    return slot ? slot->owner : 0;
}

Pose PhysicsWorld::pose(TriggerId id) const {
    const TriggerSlot* slot = trigger(id);
    return slot ? toPose(slot->object->getWorldTransform()) : Pose{};
}

void PhysicsWorld::setPose(TriggerId id, const Pose& pose) {
    TriggerSlot* slot = trigger(id);
    if (!slot || !poseFinite(pose)) return;
    slot->object->setWorldTransform(toBullet(pose));
    // A disabled trigger has no place in the broadphase to refresh; its bounds are worked out from
    // the transform when it is added again.
    if (slot->enabled) impl_->world.updateSingleAabb(slot->object.get());
}

void PhysicsWorld::setEnabled(TriggerId id, bool enabled) {
    TriggerSlot* slot = trigger(id);
    if (!slot || slot->enabled == enabled) return;
    slot->enabled = enabled;
    if (enabled) {
        impl_->world.addCollisionObject(slot->object.get(), static_cast<int>(CollisionGroup::Trigger),
                                        static_cast<int>(slot->detectMask));
    } else {
        impl_->world.removeCollisionObject(slot->object.get());
        emitExits(*slot);
    }
}

bool PhysicsWorld::isEnabled(TriggerId id) const {
    const TriggerSlot* slot = trigger(id);
    return slot && slot->enabled;
}

// A hit needs agreement from both sides: the object's group must be in the given mask, and its own
// mask must share a bit with All. The fraction runs from 0 at the start to 1 at the end. Equal end
// points give no direction and so no hit.
std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 to, std::uint32_t mask) const {
    if (!finite(from) || !finite(to) || from == to) return std::nullopt;
    btCollisionWorld::ClosestRayResultCallback callback(toBullet(from), toBullet(to));
    callback.m_collisionFilterGroup = static_cast<int>(CollisionGroup::All);
    callback.m_collisionFilterMask = static_cast<int>(mask);
    impl_->world.rayTest(toBullet(from), toBullet(to), callback);
    if (!callback.hasHit()) return std::nullopt;
    RayHit hit;
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = toGlm(callback.m_hitNormalWorld.normalized());
    hit.fraction = callback.m_closestHitFraction;
    const btCollisionObject* object = callback.m_collisionObject;
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    if (object->getUserIndex2() == kKindBody) {
        const BodySlot& slot = impl_->bodies[index];
        hit.body = BodyId{index, slot.generation};
        hit.owner = slot.owner;
    } else {
        // A trigger hit fills in the owner and leaves the body id null, so callers can tell it
        // from a body.
        hit.owner = impl_->triggers[index].owner;
    }
    return hit;
}

int PhysicsWorld::addPreStepHook(PreStepHook hook) {
    const int id = impl_->nextHookId++;
    impl_->hooks.emplace_back(id, std::move(hook));
    return id;
}

// The entry is emptied, not erased, because this may be called from a hook while step walks the
// list by index. An emptied hook is not run, and step erases it after the walk.
void PhysicsWorld::removePreStepHook(int hookId) {
    for (auto& entry : impl_->hooks)
        if (entry.first == hookId) entry.second = nullptr;
}

// A zero, negative or non-finite time does nothing at all: no hooks, no count, no events. Hooks
// run in the order they were added, and one added by another hook during the walk still runs in
// this step.
void PhysicsWorld::step(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) return;
    // A hook may add or remove hooks; run a copy of each so the list can change under us.
    for (std::size_t i = 0; i < impl_->hooks.size(); ++i) {
        PreStepHook hook = impl_->hooks[i].second;
        if (hook) hook(seconds);
    }
    std::erase_if(impl_->hooks, [](const auto& entry) { return !entry.second; });
    // maxSubSteps 0: exactly one step of `seconds`, no interpolation carried between steps.
    impl_->world.stepSimulation(seconds, 0, seconds);
    ++stepCount_;
    collectEvents();
}

// Events of several steps pile up in order if this is not called between them. Exits from triggers
// disabled or destroyed outside a step are among them.
std::vector<PhysicsEvent> PhysicsWorld::takeEvents() {
    std::vector<PhysicsEvent> out;
    out.swap(events_);
    return out;
}

// First sorts the manifolds into trigger entries and owner pairs, then merges each sorted list
// with what the last step left. Events come from the differences, so bodies that simply stay in
// touch cause none.
void PhysicsWorld::collectEvents() {
    Impl& im = *impl_;
    im.triggerScratch.clear();
    im.contactScratch.clear();
    btDispatcher& dispatcher = *im.world.getDispatcher();
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        bool touching = false;
        for (int p = 0; p < points && !touching; ++p) touching = manifold->getContactPoint(p).getDistance() < 0.0f;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const int kindA = a->getUserIndex2();
        const int kindB = b->getUserIndex2();
        if (kindA == kKindTrigger && kindB == kKindTrigger) continue;
        if (kindA == kKindTrigger || kindB == kKindTrigger) {
            const btCollisionObject* trig = kindA == kKindTrigger ? a : b;
            const btCollisionObject* other = kindA == kKindTrigger ? b : a;
            const std::uint64_t otherOwner = im.bodies[static_cast<std::uint32_t>(other->getUserIndex())].owner;
            // Owner 0 stands for nobody, so such a body raises no events.
            if (otherOwner == 0) continue;
            im.triggerScratch.push_back({static_cast<std::uint32_t>(trig->getUserIndex()), otherOwner, touching});
            continue;
        }
        std::uint64_t ownerA = im.bodies[static_cast<std::uint32_t>(a->getUserIndex())].owner;
        std::uint64_t ownerB = im.bodies[static_cast<std::uint32_t>(b->getUserIndex())].owner;
        if (ownerA == 0 || ownerB == 0 || ownerA == ownerB) continue;
        // Puts the lower id first, so that 7 against 3 and 3 against 7 both become the pair 3, 7
        // and count as one contact.
        if (ownerB < ownerA) std::swap(ownerA, ownerB);
        im.contactScratch.push_back({ownerA, ownerB, touching});
    }

    // Triggers: one sorted run of entries per trigger, merged against last step's owners.
    std::sort(im.triggerScratch.begin(), im.triggerScratch.end(), [](const TriggerEntry& x, const TriggerEntry& y) {
        return x.trigger != y.trigger ? x.trigger < y.trigger : x.owner < y.owner;
    });
    std::size_t cursor = 0;
    for (std::uint32_t t = 0; t < im.triggers.size(); ++t) {
        TriggerSlot& slot = im.triggers[t];
        while (cursor < im.triggerScratch.size() && im.triggerScratch[cursor].trigger < t) ++cursor;
        if (!slot.live || !slot.enabled) continue;
        // Filled in owner order from the sorted entries and once per owner, which makes it fit for
        // the comparison and the searches below.
        std::vector<std::uint64_t>& now = im.insideScratch;
        now.clear();
        while (cursor < im.triggerScratch.size() && im.triggerScratch[cursor].trigger == t) {
            const std::uint64_t who = im.triggerScratch[cursor].owner;
            bool touching = false;
            // A body can have several manifolds with one trigger, for example one for each part of
            // a compound. They are folded together, and one touching part is enough.
            for (; cursor < im.triggerScratch.size() && im.triggerScratch[cursor].trigger == t &&
                   im.triggerScratch[cursor].owner == who;
                 ++cursor)
                touching = touching || im.triggerScratch[cursor].touching;
            // A body 0.01 deep enters. If the next step finds its points 0.01 apart it stays, as
            // it is already in the list. Once no points are left it has no entry and exits. A
            // newcomer that is merely near is not let in.
            if (touching || std::binary_search(slot.inside.begin(), slot.inside.end(), who)) now.push_back(who);
        }
        if (now == slot.inside) continue;
        for (std::uint64_t who : slot.inside)
            if (!std::binary_search(now.begin(), now.end(), who))
                events_.push_back(PhysicsEvent{PhysicsEventType::TriggerExit, slot.owner, who});
        for (std::uint64_t who : now)
            if (!std::binary_search(slot.inside.begin(), slot.inside.end(), who))
                events_.push_back(PhysicsEvent{PhysicsEventType::TriggerEnter, slot.owner, who});
        // The slot takes the new list and its old one becomes the scratch, so memory is reused
        // without copying.
        slot.inside.swap(now);
    }

    // Contacts between owners, the same way.
    std::sort(im.contactScratch.begin(), im.contactScratch.end(), [](const ContactEntry& x, const ContactEntry& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    // Merge this step's pairs into last step's. A pair that loses its manifold for a step or
    // two while one body shoves the other is one contact, not a string of new ones.
    std::vector<ContactPair> now;
    now.reserve(im.contacts.size() + 4);
    std::size_t old = 0;
    // Ages a remembered pair that has no points this step. The count rises first, so with two
    // steps of grace the values 1 and 2 are kept and 3 ends the contact.
    const auto keepOrEnd = [&](ContactPair pair) {
        if (++pair.missedSteps > kContactGraceSteps)
            events_.push_back(PhysicsEvent{PhysicsEventType::ContactEnd, pair.a, pair.b});
        else
            now.push_back(pair);
    };
    // Both lists are sorted by pair, so one walk through them is enough and the result comes out
    // sorted for the next step. Say last step left (1, 2) and (3, 4) and this step finds (2, 5)
    // touching: (1, 2) is aged first, (2, 5) begins, and (3, 4) is aged by the loop after this
    // one.
    for (std::size_t i = 0; i < im.contactScratch.size();) {
        const std::uint64_t a = im.contactScratch[i].a;
        const std::uint64_t b = im.contactScratch[i].b;
        bool touching = false;
        for (; i < im.contactScratch.size() && im.contactScratch[i].a == a && im.contactScratch[i].b == b; ++i)
            touching = touching || im.contactScratch[i].touching;
        while (old < im.contacts.size() && std::make_pair(im.contacts[old].a, im.contacts[old].b) < std::make_pair(a, b))
            keepOrEnd(im.contacts[old++]);
        const bool known = old < im.contacts.size() && im.contacts[old].a == a && im.contacts[old].b == b;
        if (known) {
            ++old;
            // The miss count goes back to 0 for a known pair with any points, even when none of
            // them is below 0. The misses must therefore be in a row to end a contact.
            now.push_back(ContactPair{a, b, 0});
        } else if (touching) {
            events_.push_back(PhysicsEvent{PhysicsEventType::ContactBegin, a, b});
            now.push_back(ContactPair{a, b, 0});
        }
    }
    while (old < im.contacts.size()) keepOrEnd(im.contacts[old++]);
    im.contacts.swap(now);
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

// The world keeps ownership. The pointer dies with destroyBody, so callers should hold the id and
// ask again.
btRigidBody* PhysicsWorld::bulletBody(BodyId id) {
    BodySlot* slot = body(id);
    return slot ? slot->body.get() : nullptr;
}

}  // namespace engine
