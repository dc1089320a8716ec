#pragma once
// Engine-internal: what a PhysicsWorld holds besides its public settings.

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/BulletAccess.h"
#include "platform/physics/Collision.h"

namespace sv {

class LayerCollisionMatrix;

/// Decides which broadphase pairs reach the narrow phase: the layer matrix, triggers only against
/// bodies, and nothing between two static or kinematic objects.
struct LayerFilter final : btOverlapFilterCallback {
  const LayerCollisionMatrix* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// One touching collider pair as seen at the end of a step.
struct PairContact {
  ColliderRecord* a = nullptr;  // lower id
  ColliderRecord* b = nullptr;
  std::vector<ContactPoint> points;  // from a's side
  btVector3 impulseOnA{0, 0, 0};
  bool trigger = false;
};

/// Bullet's pools start at 4096 contact manifolds and algorithms, 3.6 MB before anything touches;
/// a few hundred cover a vehicle, its trailer and the traffic round it, and beyond them Bullet
/// allocates as it goes.
inline btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorldState {
  btDefaultCollisionConfiguration configuration{SmallPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  LayerFilter filter;

  uint32_t nextColliderId = 1;
  std::unordered_map<Collider*, std::unique_ptr<ColliderRecord>> colliders;
  std::unordered_map<Rigidbody*, std::unique_ptr<BodyRecord>> bodies;
  std::unordered_map<ConfigurableJoint*, std::unique_ptr<JointRecord>> joints;
  // A set: a map switched off while the next one waits to join leaves in constant time per collider.
  std::unordered_set<ColliderRecord*> dirtyColliders;
  bool structureDirty = false;
  bool refilterAll = false;

  // Pairs touching after the last step, keyed by (lower id << 32 | higher id).
  std::unordered_map<uint64_t, PairContact> touching;
  bool dispatching = false;
};

}  // namespace sv
