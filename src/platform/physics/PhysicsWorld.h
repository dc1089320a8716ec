#pragma once
// The scene's physics: a Bullet world stepped once per fixed step of the frame loop, exactly one
// simulation step of `fixedDeltaTime` each. Before the step it reads Transforms that game code moved
// (teleports), after it writes the simulated poses back, then delivers the contact and trigger
// callbacks collected in the step, then the joint breaks. Add it with scene.AddSystem<PhysicsWorld>();
// physics components find it when they are enabled.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace sv {

class Collider;
class Rigidbody;
class Transform;
class ConfigurableJoint;
struct PhysicsWorldState;

class PhysicsWorld final : public SceneSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world of Scene::Current(), or null.
  static PhysicsWorld* Current();
  /// The world of `scene`, added on first use.
  static PhysicsWorld& For(Scene& scene);

  void OnFixedStep(float fixedDeltaTime) override;

  /// m/s², default (0, -9.81, 0).
  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const { return !matrix.Collides(a, b); }
  const LayerCollisionMatrix& CollisionMatrix() const { return matrix; }
  /// Whether UseGlobal queries report triggers (default true).
  bool QueriesHitTriggers() const { return queriesHitTriggers; }
  void SetQueriesHitTriggers(bool value) { queriesHitTriggers = value; }
  /// Physics steps run so far.
  int64_t StepCount() const { return stepCount; }
  /// Bodies, static colliders and triggers in the Bullet world now (a long run's leak check).
  int CollisionObjectCount() const;
  /// Applies pending changes and Transform moves now instead of at the next step.
  void SyncTransforms();

  /// While one is open, queries skip the sync of moved Transforms that each query makes first:
  /// the batch syncs once when it opens. Open one around many queries with nothing moved in
  /// between (a frame's particle collisions); batches nest.
  class QueryBatch {
   public:
    explicit QueryBatch(PhysicsWorld& world);
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    PhysicsWorld& world;
  };

  // Queries see the world as of the last step plus structural changes since (new or removed
  // colliders); directions need not be unit length; `layerMask` selects the colliders' layers.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance = Mathf::Infinity,
               uint32_t layerMask = 0xFFFFFFFFu,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                     uint32_t layerMask = 0xFFFFFFFFu,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Sweeps a sphere of `radius` from `origin`; colliders already overlapping the start are skipped.
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                  float maxDistance = Mathf::Infinity, uint32_t layerMask = 0xFFFFFFFFu,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Colliders touching or inside the sphere, each once.
  std::vector<Collider*> OverlapSphere(Vector3 position, float radius, uint32_t layerMask = 0xFFFFFFFFu,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit, uint32_t layerMask = 0xFFFFFFFFu,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  PhysicsWorldState& State() { return *state; }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class ConfigurableJoint;
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void ShapeChanged(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void BodyChanged(Rigidbody& body);
  /// The body asked for a MovePosition or MoveRotation.
  void MoveRequested(Rigidbody& body);
  /// Every registered collider on `top`'s object and below it is resolved again at the next sync.
  void MarkCollidersBelow(const Transform& top);
  void Register(ConfigurableJoint& joint);
  void Unregister(ConfigurableJoint& joint);
  void JointChanged(ConfigurableJoint& joint);
  void JointFramesChanged(ConfigurableJoint& joint);
  void SyncForQuery() {
    if (queryBatchDepth == 0) SyncTransforms();
  }

  std::unique_ptr<PhysicsWorldState> state;
  LayerCollisionMatrix matrix;
  bool queriesHitTriggers = true;
  int64_t stepCount = 0;
  int queryBatchDepth = 0;
};

}  // namespace sv
