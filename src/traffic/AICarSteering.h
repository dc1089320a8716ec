#pragma once
// How a traffic car off the rails steers for the next point of its flee path: towards the point, away
// from what its obstacle rays see, and backwards for a while when it is stuck.

#include <vector>

#include "platform/math/Vector3.h"
#include "traffic/AICarInputs.h"

namespace sv {

class AICarSteering {
 public:
  /// Sets the steering and throttle in `inputs` (and the reversing state) for driving from `position`
  /// facing `forward` to `target`; returns the distance to the target in metres. `rayHits` holds each
  /// obstacle ray's last hit distance (-1 for none), left to right; `rayMaxDistance` their length;
  /// `maxSpeed` in mph; `dt` the frame time.
  static float AIInputCalculation(AICarInputs& inputs, Vector3 position, Vector3 forward, Vector3 target,
                                  const std::vector<float>& rayHits, float rayMaxDistance, float maxSpeed, float dt);
  /// 0 for no hit or one at the ray's full length, rising to 1 at 5 m or closer.
  static float Closeness(float hitDistance, float rayMaxDistance);
};

}  // namespace sv
