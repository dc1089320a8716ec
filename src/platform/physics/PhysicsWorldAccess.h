#pragma once
// Engine-internal: the physics world's own operations on its records, shared by the files the world is
// written in (PhysicsWorld.cpp: registration, joints and the step; PhysicsRebuild.cpp: shapes and
// bodies; PhysicsSync.cpp: following the transforms and the lists that keep each sync to what changed).

#include "platform/physics/PhysicsWorldState.h"

namespace sv {

class PhysicsWorld;

inline btTransform MakeTransform(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
/// Triggers in their own group (rays cast with Bullet's default filter never see them), statics in theirs.
void AddToWorld(PhysicsWorldState& s, btRigidBody* object, bool trigger, bool isStatic);
void RemoveJointsOf(PhysicsWorldState& s, const btRigidBody* rigid);
void RemoveObject(PhysicsWorldState& s, ColliderRecord& rec);

/// Reaches the components' engine-side members.
struct PhysicsWorldAccess {
  static void ResolveCollider(PhysicsWorldState& s, ColliderRecord& rec);
  static void RebuildBody(PhysicsWorldState& s, BodyRecord& rec);
  static void BuildJoint(PhysicsWorldState& s, JointRecord& rec);
  static PhysicsWorld* WorldOf(const Rigidbody& body);
  /// Moves the Bullet objects of the transforms game code moved since the last sync; with
  /// `consumeMoves` (the step's own sync) also the MovePosition / MoveRotation requests, the drag and
  /// the velocities contacts are measured against.
  static void PushTransforms(PhysicsWorldState& s, float dt, bool consumeMoves);
  /// Writes the simulated poses back to the Transforms.
  static void PullTransforms(PhysicsWorldState& s);
  /// A MovePosition / MoveRotation: a kinematic body travels there during the step (Bullet derives its
  /// velocity from the previous pose); a dynamic one is placed there.
  static void ApplyMove(BodyRecord& rec);
  static bool HasMove(const Rigidbody& body);
  /// Resolves the queued colliders, rebuilds the queued bodies, builds the dirty joints.
  static void SyncStructure(PhysicsWorldState& s);
};

// The lists that let a sync look only at what changed (PhysicsSync.cpp).
/// Queues the body for a rebuild at the next sync.
void MarkBodyDirty(PhysicsWorldState& s, BodyRecord& rec);
/// Queues the body's MovePosition / MoveRotation for the next step.
void QueueMove(PhysicsWorldState& s, BodyRecord& rec);
/// The body (or the collider's own object) went into the world / out of it: it is followed / not.
void EnteredWorld(PhysicsWorldState& s, BodyRecord& rec);
void LeftWorld(PhysicsWorldState& s, BodyRecord& rec);
void EnteredWorld(PhysicsWorldState& s, ColliderRecord& rec);
void LeftWorld(PhysicsWorldState& s, ColliderRecord& rec);
/// Drops the body from every list before its record goes.
void ForgetBody(PhysicsWorldState& s, BodyRecord& rec);
/// Unhooks every transform still followed (the world is going).
void ReleaseAllSlots(PhysicsWorldState& s);

}  // namespace sv
