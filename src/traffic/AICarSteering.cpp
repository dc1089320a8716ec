/*
 * Works out one frame of driving for a car heading to a point. The obstacle rays give an avoiding
 * steer and the closest hit, the reversing state is updated next, and the steering and throttle
 * are set last from both. The state lives in the inputs passed in, so the same object must come
 * back each frame: the previous steering and reversing flag are read before they are overwritten.
 */
#include "traffic/AICarSteering.h"

#include <cmath>

namespace sv {

float AICarSteering::Closeness(float h, float max) {
  // A negative distance means no hit. The second test keeps the division below from a zero
  // divisor.
  if (h < 0.0f || max == 5.0f) return 0.0f;
  // With a 25 m ray, a hit at 15 m gives (15 - 25) / (5 - 25) = 0.5.
  return Mathf::Clamp01((h - max) / (5.0f - max));
}

float AICarSteering::AIInputCalculation(AICarInputs& in, Vector3 pos, Vector3 forward, Vector3 target,
                                        const std::vector<float>& rays, float rayMax, float maxSpeed, float dt) {
  const Vector3 toCar = pos - target;
  const float distance = toCar.Magnitude();
  Vector3 u;
  if (distance > 1e-5f) u = Vector3{toCar.x, 0.0f, toCar.z} / distance;

  const int n = static_cast<int>(rays.size());
  float closest = 0.0f;
  float avoid = 0.0f;
  bool blocked = false;
  for (int i = 0; i < n; ++i) {
    const float f = Closeness(rays[static_cast<size_t>(i)], rayMax);
    closest = std::max(closest, f);
    // The middle ray has no side of its own, so it pushes further the way the car already steers.
    // A lone ray lands here too, which keeps n - 1 from being a zero divisor below.
    if (i == n / 2) {
      blocked = f >= 1.0f;
      float side = in.InputHorizontal > 0.0f ? 1.0f : -1.0f;
      if (in.WantToReverse) side = -side;
      avoid += f * side;
    } else {
      // -1 for the leftmost ray, +1 for the rightmost: an obstacle on one side steers to the other.
      const float e = static_cast<float>(i) / static_cast<float>(n - 1);
      avoid -= (2.0f * e - 1.0f) * f;
    }
  }

  const float speed = std::fabs(in.Speed);
  if (in.WantToReverse) {
    in.WantToReverseTimer -= dt;
    if (in.WantToReverseTimer <= 0.0f) {
      in.WantToReverse = false;
      in.WantToReverseTimer = 0.0f;
    }
  } else if (blocked && speed < 5.0f) {
    // One timer serves both phases: it counts up to the trigger while the car is stuck, then is
    // set to 2 and counts down while it reverses.
    in.WantToReverseTimer += dt;
    if (in.WantToReverseTimer >= 0.25f) {
      in.WantToReverse = true;
      in.WantToReverseTimer = 2.0f;
    }
  } else if (in.InputAcceleration >= 0.1f && speed < 5.0f) {
    in.WantToReverseTimer += dt;
    if (in.WantToReverseTimer >= 2.0f) {
      in.WantToReverse = true;
      in.WantToReverseTimer = 2.0f;
    }
  }

  const float turn = Vector3::Cross(forward, -u).y;
  // The nearer the closest obstacle, the more avoidance replaces the pull to the target; at 5 m
  // only avoidance is left.
  const float steer = Mathf::Lerp(turn, Mathf::Clamp(avoid, -1.0f, 1.0f), closest);
  in.InputHorizontal = steer;
  if (in.WantToReverse) {
    in.InputAcceleration = -1.0f;
    in.InputHorizontal = -steer;
  } else {
    const float upper = in.Speed > maxSpeed ? 0.0f : 1.0f;
    // Sharp steering at speed eases the throttle: steer 0.5 at 40 of 80 mph gives 1 - 0.5 = 0.5,
    // which a closest of 0.5 then lifts to 0.75.
    const float base = Mathf::Clamp(1.0f - std::fabs(steer * (in.Speed / maxSpeed) * 2.0f), -1.0f, upper);
    in.InputAcceleration = base + closest * (1.0f - base);
  }
  return distance;
}

}  // namespace sv
