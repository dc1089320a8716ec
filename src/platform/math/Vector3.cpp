/*
 * Moves, turns, projects, measures and smooths 3D vectors in static functions that keep no state.
 * The distance-based ones compare squared lengths first and take a root only when they must scale.
 * RotateTowards treats direction and length separately, and hands over to MoveTowards when either
 * vector is too short to have a direction.
 */
#include "platform/math/Vector3.h"

namespace sv {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 diff = target - current;
  const float sqrDist = diff.SqrMagnitude();
  if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + diff / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqrMag = v.SqrMagnitude();
  if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
  return v;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the ratio slightly past 1, where acos gives NaN.
  return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqrMag = onNormal.SqrMagnitude();
  if (sqrMag < Mathf::Epsilon) return zero();
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) on (2, 0, 0) gives 6 /
  // 4 = 1.5, hence (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  const float sqrMag = planeNormal.SqrMagnitude();
  if (sqrMag < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const Vector3 originalTarget = target;
  // A far target is replaced by one at most maxSpeed * smoothTime away: 10 and 0.5 aim 5 units
  // ahead.
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;

  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;

  // Past the target along the approach direction: arrive and stop.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    // Leftover velocity would carry the next call past the target.
    velocity = zero();
  }
  return output;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float currentMag = current.Magnitude();
  const float targetMag = target.Magnitude();
  if (currentMag <= 1e-5f || targetMag <= 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);

  const Vector3 from = current / currentMag;
  const Vector3 to = target / targetMag;
  const float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
  const float newMag = Mathf::MoveTowards(currentMag, targetMag, maxMagnitudeDelta);
  // The direction is reached, but the length may still be on its way to targetMag.
  if (angle <= maxRadiansDelta || angle < 1e-6f) return to * newMag;

  // Turn inside the plane of the two directions; for opposite ones pick any perpendicular.
  Vector3 axis = Cross(from, to);
  if (axis.SqrMagnitude() < 1e-12f) {
    // Crossing parallel vectors gives zero, so a nearly vertical from uses right instead of up.
    axis = Cross(from, std::fabs(from.y) < 0.99f ? up() : right());
  }
  axis.Normalize();
  // A unit vector a quarter turn from `from` on the side of `to`, so cos and sin trace the arc:
  // forward towards right by 30 degrees gives (0.5, 0, 0.866).
  const Vector3 ortho = Cross(axis, from);
  const float step = Mathf::Min(angle, maxRadiansDelta);
  return (from * std::cos(step) + ortho * std::sin(step)) * newMag;
}

}  // namespace sv
