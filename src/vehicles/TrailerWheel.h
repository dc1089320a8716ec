#pragma once
// One wheel of a trailer as it is authored: the visible wheel, an optional brake caliper, and which
// wheel of the trailer's own wheeled-vehicle controller (the wheel collider) it belongs to.

#include "platform/core/Object.h"

namespace sv {

class Transform;

struct TrailerWheel {
  /// The wheel's visual; turned and placed by the trailer's controller.
  Ref<Transform> Wheel;
  /// The brake caliper, may be empty. It must not be a child of the wheel (it would spin with it).
  Ref<Transform> Caliper;
  /// Index of the matching wheel of the trailer's VehicleController; -1 when the wheel has no collider.
  int ColliderIndex = -1;
};

}  // namespace sv
