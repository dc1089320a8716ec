#pragma once

#include "platform/math/Vector3.h"

namespace sv {

class Collider;
class Rigidbody;
class Transform;

/// One hit of a ray or sweep query.
struct RaycastHit {
  Vector3 point;          ///< World point of impact (for a sweep: on the surface that was hit).
  Vector3 normal;         ///< Surface normal at the point, facing the query.
  float distance = 0.0f;  ///< Metres along the direction from the origin (a sweep: travel of the sphere).
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< The collider's attached body, or null.

  Transform* GetTransform() const;
};

}  // namespace sv
