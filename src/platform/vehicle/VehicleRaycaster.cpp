/*
 * Finds the ground under a wheel with one Bullet ray test per cast. The callback filters the
 * candidates and measures plain boxes itself, while other shapes go through Bullet's own narrow
 * phase; castRay then takes the nearer of the two results. Each cast appends one entry to the hit
 * list, which grows until ClearHits is called.
 */
#include "platform/vehicle/VehicleRaycaster.h"

#include <cmath>

#include "platform/physics/BulletAccess.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/RayBox.h"

namespace sv {

namespace {

struct WheelRayCallback final : btCollisionWorld::ClosestRayResultCallback {
  WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis,
                   const LayerCollisionMatrix& matrix, int layer)
      : ClosestRayResultCallback(from, to), chassis(chassis), matrix(matrix), layer(layer) {
    // Bullet's default ray against a convex shape loses large boxes (a road slab); GJK keeps the rest.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  // Bullet asks this for each candidate before testing its shape. For a plain box the answer is
  // worked out here and false is returned, so Bullet does not test it again; the method is const,
  // hence the mutable box fields.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == &chassis || !object->hasContactResponse() || IsTriggerObject(object)) return false;
    // castRay must hand back a rigid body, so other kinds of object are dropped before they can
    // hide one behind them.
    if (!btRigidBody::upcast(object)) return false;
    if (object->getUserPointer() && !matrix.Collides(layer, LayerFromBullet(object))) return false;
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    if (object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // Plain boxes (road slabs, kerbs, buildings) are met exactly here instead.
      const auto* box = static_cast<const btBoxShape*>(object->getCollisionShape());
      // The ray is moved into the box's frame. A rigid transform keeps the fraction along the ray,
      // so it compares directly with world fractions; only the normal has to be rotated back.
      const btTransform inverse = object->getWorldTransform().inverse();
      btScalar fraction = 0.0f;
      btVector3 normal;
      if (RayEntersBox(inverse * m_rayFromWorld, inverse * m_rayToWorld, box->getHalfExtentsWithMargin(),
                       fraction, normal) &&
          fraction < boxFraction) {
        boxFraction = fraction;
        boxNormal = object->getWorldTransform().getBasis() * normal;
        boxObject = object;
      }
      return false;
    }
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& rayResult, bool normalInWorldSpace) override {
    // Bullet passes on only hits at least as near as the closest so far, so the last index stored
    // belongs to the final hit.
    childIndex = rayResult.m_localShapeInfo ? rayResult.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(rayResult, normalInWorldSpace);
  }

  const btCollisionObject& chassis;
  const LayerCollisionMatrix& matrix;
  int layer;
  int childIndex = -1;
  // Starts beyond the ray's 0..1 range, so the first box entered replaces it.
  mutable btScalar boxFraction = 2.0f;
  mutable btVector3 boxNormal{0, 1, 0};
  mutable const btCollisionObject* boxObject = nullptr;
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
  WheelRayCallback callback(from, to, chassis, matrix, layer);
  world.rayTest(from, to, callback);
  const btCollisionObject* object = nullptr;
  int childIndex = -1;
  // A box at 0.4 beats a mesh at 0.6, and a tie goes to the box.
  if (callback.boxObject && (!callback.hasHit() || callback.boxFraction <= callback.m_closestHitFraction)) {
    object = callback.boxObject;
    result.m_distFraction = callback.boxFraction;
    result.m_hitNormalInWorld = callback.boxNormal;
    result.m_hitPointInWorld = from.lerp(to, callback.boxFraction);
  } else if (callback.hasHit()) {
    object = callback.m_collisionObject;
    childIndex = callback.childIndex;
    result.m_distFraction = callback.m_closestHitFraction;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_hitPointInWorld = callback.m_hitPointWorld;
  }
  // Bullet's vehicle treats the ground as a rigid body (static colliders are mass-0 bodies here).
  const btRigidBody* body = object ? btRigidBody::upcast(object) : nullptr;
  if (!body) {
    result.m_distFraction = -1.0f;
    // A miss is recorded too, so that entries stay in step with the casts.
    hits.push_back({});
    return nullptr;
  }
  hits.push_back({object, childIndex});
  return const_cast<btRigidBody*>(body);
}

}  // namespace sv
