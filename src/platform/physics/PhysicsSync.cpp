// Following the transforms: each body in the world and each static or trigger object hangs a slot on
// its transform, the transform tells the slot when it moved, and a sync moves the Bullet objects of the
// queued slots only. A frame that moves a handful of thousands of bodies costs the handful.

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldAccess.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

namespace {

bool Exact(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Exact(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

/// Bullet scales velocity by (1 - d)^dt; this d gives 1 / (1 + drag × dt) at the fixed step.
float BulletDamping(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const double d = 1.0 - std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt);
  return static_cast<float>(std::clamp(d, 0.0, 1.0));
}

TransformSlot& SlotFor(PhysicsWorldState& s, Transform& t) {
  std::unique_ptr<TransformSlot>& slot = s.slots[&t];
  if (!slot) {
    slot = std::make_unique<TransformSlot>();
    slot->state = &s;
    slot->transform = &t;
    t.SetListener(slot.get());
  }
  return *slot;
}

void ReleaseIfEmpty(PhysicsWorldState& s, TransformSlot* slot) {
  if (!slot || slot->body || !slot->colliders.empty()) return;
  slot->transform->SetListener(nullptr);
  auto it = s.slots.find(slot->transform);
  if (it == s.slots.end()) return;
  if (slot->queued) {
    // Still in this frame's queue: freed once the queue has been walked.
    slot->released = true;
    s.releasedSlots.push_back(std::move(it->second));
  }
  s.slots.erase(it);
}

/// The object moved a layer: it is filed again, so the broadphase filters its pairs by the new one.
void Refile(PhysicsWorldState& s, btRigidBody* object, int& layer, int now, bool trigger, bool isStatic) {
  if (layer == now) return;
  layer = now;
  s.world.removeRigidBody(object);
  AddToWorld(s, object, trigger, isStatic);
}

void PushBody(PhysicsWorldState& s, BodyRecord& rec, bool consumeMoves) {
  if (!rec.inWorld) return;
  Rigidbody& rb = *rec.body;
  btRigidBody& r = *rec.rigid;
  Refile(s, &r, rec.info.layer, rb.GetGameObject().Layer(), false, false);
  // The step's own sync places a requested move instead; an earlier one already did.
  if ((consumeMoves && rec.movePending) || rec.kinematicMove) return;
  const Transform& t = rb.GetTransform();
  const Vector3 pos = t.Position();
  const Quaternion rot = t.Rotation();
  if (rec.hasWritten && Exact(pos, rec.writtenPosition) && Exact(rot, rec.writtenRotation)) return;
  btTransform target = MakeTransform(pos, rot);
  target.setOrigin(target * ToBt(rec.comLocal));
  r.setWorldTransform(target);
  r.setInterpolationWorldTransform(target);
  r.activate(true);
  rec.hasWritten = true;
  rec.writtenPosition = pos;
  rec.writtenRotation = rot;
}

void PushCollider(PhysicsWorldState& s, ColliderRecord& rec) {
  if (!rec.inWorld) return;
  const Transform& t = rec.collider->GetTransform();
  Refile(s, rec.object.get(), rec.info.layer, rec.collider->GetGameObject().Layer(), rec.lastTrigger, !rec.owner);
  const Vector3 pos = t.Position();
  const Quaternion rot = t.Rotation();
  if (Exact(pos, rec.lastPosition) && Exact(rot, rec.lastRotation)) return;
  if (!Exact(t.LossyScale(), rec.lastScale)) {
    // A new scale means a new shape: rebuilt before the step.
    rec.dirty = true;
    s.dirtyColliders.insert(&rec);
    s.structureDirty = true;
    return;
  }
  rec.lastPosition = pos;
  rec.lastRotation = rot;
  btTransform pose = MakeTransform(pos, rot);
  pose.setOrigin(pose * rec.shape->offset);
  rec.object->setWorldTransform(pose);
  s.world.updateSingleAabb(rec.object.get());
}

}  // namespace

void TransformSlot::TransformChanged() {
  if (queued) return;
  queued = true;
  state->movedSlots.push_back(this);
}

void MarkBodyDirty(PhysicsWorldState& s, BodyRecord& rec) {
  rec.dirty = true;
  s.structureDirty = true;
  if (rec.queued) return;
  rec.queued = true;
  s.dirtyBodies.push_back(&rec);
}

void QueueMove(PhysicsWorldState& s, BodyRecord& rec) {
  if (rec.movePending) return;
  rec.movePending = true;
  s.pendingMoves.push_back(&rec);
}

void EnteredWorld(PhysicsWorldState& s, BodyRecord& rec) {
  if (rec.worldIndex < 0) {
    rec.worldIndex = static_cast<int>(s.bodiesInWorld.size());
    s.bodiesInWorld.push_back(&rec);
  }
  if (!rec.slot) {
    TransformSlot& slot = SlotFor(s, rec.body->GetTransform());
    slot.body = &rec;
    rec.slot = &slot;
  }
  if (PhysicsWorldAccess::HasMove(*rec.body)) QueueMove(s, rec);
}

void LeftWorld(PhysicsWorldState& s, BodyRecord& rec) {
  if (rec.worldIndex >= 0) {
    BodyRecord* last = s.bodiesInWorld.back();
    s.bodiesInWorld[static_cast<size_t>(rec.worldIndex)] = last;
    last->worldIndex = rec.worldIndex;
    s.bodiesInWorld.pop_back();
    rec.worldIndex = -1;
  }
  if (TransformSlot* slot = rec.slot) {
    slot->body = nullptr;
    rec.slot = nullptr;
    ReleaseIfEmpty(s, slot);
  }
}

void EnteredWorld(PhysicsWorldState& s, ColliderRecord& rec) {
  if (rec.slot) return;
  TransformSlot& slot = SlotFor(s, rec.collider->GetTransform());
  slot.colliders.push_back(&rec);
  rec.slot = &slot;
}

void LeftWorld(PhysicsWorldState& s, ColliderRecord& rec) {
  TransformSlot* slot = rec.slot;
  if (!slot) return;
  std::erase(slot->colliders, &rec);
  rec.slot = nullptr;
  ReleaseIfEmpty(s, slot);
}

void ForgetBody(PhysicsWorldState& s, BodyRecord& rec) {
  LeftWorld(s, rec);
  if (rec.queued) std::erase(s.dirtyBodies, &rec);
  if (rec.movePending) std::erase(s.pendingMoves, &rec);
  rec.queued = rec.movePending = false;
}

void ReleaseAllSlots(PhysicsWorldState& s) {
  for (auto& [t, slot] : s.slots) t->SetListener(nullptr);
  s.slots.clear();
  s.movedSlots.clear();
  s.releasedSlots.clear();
}

void PhysicsWorldAccess::ApplyMove(BodyRecord& rec) {
  Rigidbody& rb = *rec.body;
  const Transform& t = rb.GetTransform();
  const Vector3 targetPos = rb.pendingPosition.value_or(t.Position());
  const Quaternion targetRot = rb.pendingRotation.value_or(t.Rotation());
  rb.pendingPosition.reset();
  rb.pendingRotation.reset();
  btTransform target = MakeTransform(targetPos, targetRot);
  target.setOrigin(target * ToBt(rec.comLocal));
  btRigidBody& r = *rec.rigid;
  r.setWorldTransform(target);
  if (rb.IsKinematic()) {
    rec.kinematicMove = true;
  } else {
    r.setInterpolationWorldTransform(target);
    r.activate(true);
  }
}

bool PhysicsWorldAccess::HasMove(const Rigidbody& body) { return body.pendingPosition || body.pendingRotation; }

void PhysicsWorldAccess::SyncStructure(PhysicsWorldState& s) {
  if (!s.structureDirty) return;
  s.structureDirty = false;
  if (s.refilterAll) {
    s.refilterAll = false;
    for (auto& [c, rec] : s.colliders) {
      if (!rec->inWorld) continue;
      s.world.removeRigidBody(rec->object.get());
      AddToWorld(s, rec->object.get(), rec->lastTrigger, !rec->owner);
    }
    for (auto& [b, rec] : s.bodies) MarkBodyDirty(s, *rec);
  }
  // In registration order, so the Bullet world is filled the same way on every run.
  std::vector<ColliderRecord*> dirty(s.dirtyColliders.begin(), s.dirtyColliders.end());
  s.dirtyColliders.clear();
  std::sort(dirty.begin(), dirty.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  for (ColliderRecord* rec : dirty) ResolveCollider(s, *rec);
  // Resolving marks owners dirty. In the order they were queued, so a run repeats exactly.
  std::vector<BodyRecord*> bodies;
  bodies.swap(s.dirtyBodies);
  for (BodyRecord* rec : bodies) {
    rec->queued = false;
    if (rec->dirty) RebuildBody(s, *rec);
  }
  for (auto& [j, rec] : s.joints)
    if (rec->dirty) BuildJoint(s, *rec);
}

void PhysicsWorldAccess::PushTransforms(PhysicsWorldState& s, float dt, bool consumeMoves) {
  std::vector<TransformSlot*> moved;
  moved.swap(s.movedSlots);
  for (TransformSlot* slot : moved) {
    slot->queued = false;
    if (slot->released) continue;
    if (slot->body) PushBody(s, *slot->body, consumeMoves);
    for (ColliderRecord* c : slot->colliders) PushCollider(s, *c);
  }
  s.releasedSlots.clear();
  // The list is kept to reuse its room.
  moved.clear();
  if (s.movedSlots.empty()) s.movedSlots.swap(moved);

  if (consumeMoves) {
    for (BodyRecord* rec : s.pendingMoves) {
      rec->movePending = false;
      // One out of the world keeps its request until it is back (EnteredWorld queues it again).
      if (rec->inWorld) PhysicsWorldAccess::ApplyMove(*rec);
    }
    s.pendingMoves.clear();
    for (BodyRecord* rec : s.bodiesInWorld) {
      btRigidBody& r = *rec->rigid;
      const Rigidbody& rb = *rec->body;
      if (!rb.IsKinematic()) r.setDamping(BulletDamping(rb.Drag(), dt), BulletDamping(rb.AngularDrag(), dt));
      rec->preStepVelocity = r.getLinearVelocity();
    }
  }
  // A scale change found above rebuilds its shape before the step.
  SyncStructure(s);
}

void PhysicsWorldAccess::PullTransforms(PhysicsWorldState& s) {
  for (BodyRecord* rec : s.bodiesInWorld) {
    Rigidbody& rb = *rec->body;
    const btRigidBody& r = *rec->rigid;
    if (rb.IsKinematic() ? !rec->kinematicMove : !r.isActive()) continue;
    const btTransform& pose = r.getWorldTransform();
    const Quaternion rot = FromBt(pose.getRotation());
    const Vector3 pos = FromBt(pose.getOrigin()) - rot * rec->comLocal;
    Transform& t = rb.GetTransform();
    t.SetPositionAndRotation(pos, rot);
    rec->kinematicMove = false;
    // Kept as the Transform reports them, so rounding through a parent is not taken for a move.
    rec->writtenPosition = t.Position();
    rec->writtenRotation = t.Rotation();
    rec->hasWritten = true;
  }
}

}  // namespace sv
