#pragma once
// What stands on the way the vehicle is about to drive: people and cars on it, or moving so they will be
// on it soon, measured as metres along the way. The driver keeps its speed to what it can stop in.

#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

struct Mover {
  Vector3 position;
  Vector3 velocity;  ///< metres a second on the ground
  /// How near the way's line counts as on it, metres: half the vehicle's width and the room kept.
  float reach = 2.0f;
};

/// Metres along `path` (the vehicle's position first) to the first mover on it now or within
/// `lookSeconds` at its pace, or a large number when the way is clear.
float ClearAlong(const std::vector<Vector3>& path, const std::vector<Mover>& movers, float lookSeconds);

}  // namespace sv
