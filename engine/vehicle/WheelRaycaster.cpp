/*
 * Finds what each wheel's suspension ray touches: the nearest hit other than the car's own
 * chassis, with triggers filtered out.
 */
#include "engine/vehicle/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/CollisionGroups.h"

namespace engine {

namespace {
// Drops the chassis before its shapes are tested; otherwise a wheel could find its own car as the
// ground.
struct SkipSelf : btCollisionWorld::ClosestRayResultCallback {
    SkipSelf(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : ClosestRayResultCallback(from, to), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == &self) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject& self;
};
}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    SkipSelf callback(from, to, self_);
    callback.m_collisionFilterGroup = static_cast<int>(CollisionGroup::Car);
    callback.m_collisionFilterMask = static_cast<int>(CollisionGroup::AllButTriggers);
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
    // Only the closest hit is known here, so if it is not a rigid body with contact response the
    // ray counts as a miss, even with solid ground behind it.
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    // Share of the way from `from` to `to`: 0.5 is a hit halfway along.
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

}  // namespace engine
