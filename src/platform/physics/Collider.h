#pragma once
// Base of every collision shape on a GameObject. A collider belongs to the nearest Rigidbody on
// its object or an ancestor (several colliders under one body form one compound shape); without a
// body it is static. A trigger collider never pushes anything: it reports OnTriggerEnter/Stay/Exit.
// The shape is read when the collider is enabled and again whenever a setter changes it.

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"

namespace sv {

class Rigidbody;
class PhysicsWorld;
struct ColliderShape;

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger; }
  void SetIsTrigger(bool value);
  /// Friction coefficient of the surface (0 = ice), default 0.6.
  float Friction() const { return friction; }
  void SetFriction(float value);
  /// Restitution, 0 (no bounce, default) to 1.
  float Bounciness() const { return bounciness; }
  void SetBounciness(float value);

  /// The body this collider moves with, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;
  /// World-space box around the shape as the physics sees it (empty at the object's position
  /// while the collider is not in a world).
  Bounds GetBounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Subclasses call this when a size or centre changes.
  void MarkShapeChanged();
  /// Builds the shape in the object's local frame with the lossy scale baked in; `onBody` when it
  /// becomes part of a Rigidbody's compound shape.
  virtual std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale, bool onBody) const = 0;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldAccess;
  PhysicsWorld* world = nullptr;
  bool isTrigger = false;
  float friction = 0.6f;
  float bounciness = 0.0f;
};

}  // namespace sv
