/*
 * Answers queries about one segment of a chained cubic path. The point, length and velocity
 * queries turn the segment number into an index through SegmentStart, then pass its four points to
 * Bezier; the direction is built on the velocity. Neighbouring segments share an end point, hence
 * the step of three.
 */
#include "traffic/BezierCurve.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "traffic/Bezier.h"

namespace sv {

int BezierCurve::SegmentStart(int StartingPoint) const {
  const int i = StartingPoint * 3;
  // Seven points hold two segments: segment 1 ends at index 6 and passes, segment 2 would need
  // index 9 and fails. The cast to int makes the last index -1 for an empty list instead of
  // wrapping round.
  if (StartingPoint < 0 || i + 3 > static_cast<int>(Points.size()) - 1) {
    Log::Error("Invalid wanted point, there isn't enough points available!");
    return -1;
  }
  return i;
}

bool BezierCurve::IsTeleportPoint(int StartingPoint) const {
  const size_t i = static_cast<size_t>(StartingPoint) * 3;
  // Checks its own bounds, so asking about a segment out of range gives false without logging.
  if (StartingPoint < 1 || i + 2 >= Points.size()) return false;
  return Points[i + 1].SqrMagnitude() < 1e-10f && Points[i + 2].SqrMagnitude() < 1e-10f;
}

Vector3 BezierCurve::GetPoint(float t, int StartingPoint, bool InWorldSpace) const {
  const int i = SegmentStart(StartingPoint);
  if (i < 0) return Vector3::zero();
  const auto p = [&](int k) { return Points[static_cast<size_t>(i + k)]; };
  Vector3 point = Bezier::GetPoint(p(0), p(1), p(2), p(3), t);
  // Only the object's position is added; its rotation and scale do not affect the point.
  if (InWorldSpace) point += GetTransform().Position();
  return point;
}

float BezierCurve::GetLength(int StartingPoint, int Accuracy) const {
  const int i = SegmentStart(StartingPoint);
  if (i < 0) return 0.0f;
  const auto p = [&](int k) { return Points[static_cast<size_t>(i + k)]; };
  return Bezier::GetLength(p(0), p(1), p(2), p(3), Accuracy);
}

Vector3 BezierCurve::GetVelocity(float t, int StartingPoint) const {
  const int i = SegmentStart(StartingPoint);
  if (i < 0) return Vector3::zero();
  const auto p = [&](int k) { return Points[static_cast<size_t>(i + k)]; };
  return Bezier::GetFirstDerivative(p(0), p(1), p(2), p(3), t);
}

Quaternion BezierCurve::GetDirection(float t, int StartingPoint) const {
  const Vector3 direction = GetVelocity(t, StartingPoint).Normalized();
  // A zero direction has no heading to look along. A segment out of range ends here too, since its
  // velocity is zero.
  if (direction.SqrMagnitude() == 0.0f) return Quaternion::Identity();
  return Quaternion::LookRotation(direction, Vector3::up());
}

}  // namespace sv
