/*
 * Steps, limits, measures and smooths 2D vectors in static functions that keep no state of their
 * own. SignedAngle adds a sign to the result of Angle. SmoothDamp is the one meant to run over
 * many steps: the caller hands the same velocity back on each call, and ClampMagnitude limits how
 * far ahead it aims.
 */
#include "platform/math/Vector2.h"

namespace sv {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 diff = target - current;
  const float sqrDist = diff.SqrMagnitude();
  // A negative step moves away from the target, so its square must not count as reaching it: -5 at
  // distance 3 would otherwise pass as 9 <= 25.
  if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + diff / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqrMag = v.SqrMagnitude();
  if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
  return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Rational approximation of exp(-x): smoothTime 0.5 and deltaTime 0.25 give x = 1 and decay 1 /
  // 2.715 = 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const Vector2 originalTarget = target;
  const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;

  const Vector2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector2 output = target + (change + temp) * decay;

  // Past the target along the approach direction: arrive and stop.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = zero();
  }
  return output;
}

}  // namespace sv
