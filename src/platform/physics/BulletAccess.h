#pragma once
// Engine-internal: the Bullet objects behind the physics components, for platform code that builds
// on them (the raycast vehicle). Game code never includes this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class Collider;
class Rigidbody;
class ConfigurableJoint;
class PhysicsWorld;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// A collider's shape as built, in the collider object's local frame (unscaled axes).
struct ColliderShape {
  // Declared first, so destroyed last: what a mesh shape reads (the collider's arrays, shared, and
  // a scaled copy of the vertices when the collider is scaled), then the interface over them.
  std::shared_ptr<const void> meshArrays;
  std::vector<float> scaledVertices;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::unique_ptr<btCollisionShape> shape;
  btVector3 offset{0, 0, 0};             // the collider's centre, scaled
  float volume = 0.0f;                   // m³, weighs the computed centre of mass
};

/// User pointer of every collision object the world creates.
struct PhysicsObjectInfo {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  struct BodyRecord* body = nullptr;          // Body
  struct ColliderRecord* collider = nullptr;  // Static and Trigger
  int layer = 0;
};

struct ColliderRecord {
  Collider* collider = nullptr;
  uint32_t id = 0;
  struct BodyRecord* owner = nullptr;  // null: its own static or trigger object
  int childIndex = -1;                 // in the owner's compound
  std::unique_ptr<ColliderShape> shape;
  std::unique_ptr<btRigidBody> object;  // static or trigger object
  PhysicsObjectInfo info;
  bool inWorld = false;
  bool dirty = true;  // shape or ownership to be rebuilt
  Vector3 lastPosition, lastScale;
  Quaternion lastRotation;
  bool lastTrigger = false;
};

struct BodyRecord {
  Rigidbody* body = nullptr;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderRecord*> children;  // by child index
  PhysicsObjectInfo info;
  Vector3 comLocal;  // object-local centre of mass in use
  bool inWorld = false;
  bool dirty = true;  // compound, mass or filter to be rebuilt
  bool hasWritten = false;
  Vector3 writtenPosition;
  Quaternion writtenRotation;
  btVector3 preStepVelocity{0, 0, 0};
  bool kinematicMove = false;  // this step moves a kinematic body with velocity
};

struct JointRecord {
  ConfigurableJoint* joint = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  std::unique_ptr<btJointFeedback> feedback;
  btRigidBody* bodyA = nullptr;
  btRigidBody* bodyB = nullptr;
  bool dirty = true;
  // Joint frames relative to each object's pose (not its centre of mass), kept across rebuilds
  // so a body change never re-captures a drifted anchor.
  bool framesValid = false;
  btTransform frameInObjectA;
  btTransform frameInObjectB;  // world frame when there is no connected body
  bool missingBodyLogged = false;
};

btDiscreteDynamicsWorld* GetDynamicsWorld(PhysicsWorld& world);
/// The body's Bullet object (its transform is the centre of mass), or null while it is not in a world.
btRigidBody* GetBulletBody(Rigidbody& body);
/// The collider behind a hit of a Bullet query: `childIndex` is the compound child (the
/// shape-info triangle index of a ray result), ignored for static and trigger objects.
Collider* ColliderFromBullet(const btCollisionObject* object, int childIndex);
/// Layer of the collider behind a Bullet object (the body's object layer for a compound).
int LayerFromBullet(const btCollisionObject* object);
bool IsTriggerObject(const btCollisionObject* object);

}  // namespace sv
