/*
 * Ties a collider's lifetime and settings to the scene's physics world. Enabling registers it and
 * keeps the world pointer; while that pointer is set, setters report changes to the world, and
 * with no world they just store the value. GetBounds reads back the shape the world built.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldState.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

Collider::~Collider() {
  // OnDisable clears the pointer, so this unregisters only a collider that is still registered.
  if (world) world->Unregister(*this);
}

void Collider::OnEnable() {
  world = &PhysicsWorld::For(GetScene());
  world->Register(*this);
}

void Collider::OnDisable() {
  if (world) world->Unregister(*this);
  world = nullptr;
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::MarkShapeChanged() {
  if (world) world->ShapeChanged(*this);
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger == value) return;
  isTrigger = value;
  MarkShapeChanged();
}

void Collider::SetFriction(float value) {
  friction = value;
  MarkShapeChanged();
}

void Collider::SetBounciness(float value) {
  bounciness = value;
  MarkShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

Bounds Collider::GetBounds() const {
  Bounds b;
  b.center = GetTransform().Position();
  if (!world) return b;
  // Moved Transforms must reach the physics first, or the box would be taken at an old pose.
  world->SyncTransforms();
  auto& colliders = world->State().colliders;
  auto it = colliders.find(const_cast<Collider*>(this));
  if (it == colliders.end() || !it->second->shape || !it->second->shape->shape) return b;
  const ColliderRecord& rec = *it->second;
  btTransform pose;
  if (rec.object) {
    pose = rec.object->getWorldTransform();
  } else {
    const Transform& t = GetTransform();
    pose = btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
    // A body's child has no object of its own, so its centre is found from the Transform. The
    // offset is already scaled and only needs rotating: position (1, 0, 0), offset (0, 2, 0) and a
    // quarter turn about z give origin (-1, 0, 0).
    pose.setOrigin(pose * rec.shape->offset);
  }
  btVector3 lo, hi;
  rec.shape->shape->getAabb(pose, lo, hi);
  b.center = FromBt((lo + hi) * 0.5f);
  b.extents = FromBt((hi - lo) * 0.5f);
  return b;
}

}  // namespace sv
