#pragma once

#include "platform/math/Vector3.h"

namespace sv {

class Collider;

/// One point of a contact, copied out of the physics step (it never refers to the engine's data).
struct ContactPoint {
  Vector3 point;            ///< World position, midway between the two surfaces.
  Vector3 normal;           ///< Unit normal pointing from the other collider towards this one.
  float separation = 0.0f;  ///< Distance between the surfaces in metres; negative while they overlap.
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

}  // namespace sv
