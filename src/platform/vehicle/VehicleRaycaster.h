#pragma once
// Engine-internal: the wheel rays of a raycast vehicle. A ray ignores the vehicle's own body, trigger
// volumes, bodies that never respond to contacts and layers the collision matrix keeps apart from
// the vehicle's layer, so a wheel stands only on what the body itself would touch.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace sv {

class LayerCollisionMatrix;

class VehicleRaycaster final : public btVehicleRaycaster {
 public:
  VehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis,
                   const LayerCollisionMatrix& matrix)
      : world(world), chassis(chassis), matrix(matrix) {}

  /// The layer the vehicle's body is on; rays skip layers that do not collide with it.
  void SetLayer(int value) { layer = value; }

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  /// What the casts since the last ClearHits hit, in cast order (the vehicle casts wheel by wheel):
  /// the object (null for a miss) and its compound child index (-1 when not known).
  struct Hit {
    const btCollisionObject* object = nullptr;
    int childIndex = -1;
  };
  const std::vector<Hit>& Hits() const { return hits; }
  void ClearHits() { hits.clear(); }

 private:
  btCollisionWorld& world;
  const btCollisionObject& chassis;
  const LayerCollisionMatrix& matrix;
  int layer = 0;
  std::vector<Hit> hits;
};

}  // namespace sv
