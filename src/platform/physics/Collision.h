#pragma once
// What a contact callback receives: a copy made after the physics step. The pointers are valid for
// the duration of the callback (destruction is deferred to the end of the frame); keep a Ref to
// hold on to any of them longer.

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/ContactPoint.h"

namespace sv {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct Collision {
  Collider* collider = nullptr;      ///< The other collider.
  Rigidbody* rigidbody = nullptr;    ///< The other collider's body; null for a static collider.
  GameObject* gameObject = nullptr;  ///< The other collider's object (its tag and layer).
  Transform* transform = nullptr;
  std::vector<ContactPoint> contacts;  ///< Empty for the exit callback.
  /// Total impulse (N·s) the step applied to this side to keep the two apart, friction included.
  /// Divide by the fixed step for the force.
  Vector3 impulse;
  /// Velocity of the other side minus the velocity of this side (m/s), taken before the step.
  Vector3 relativeVelocity;

  int ContactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace sv
