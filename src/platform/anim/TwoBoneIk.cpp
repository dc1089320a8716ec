#include "platform/anim/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace sv {

namespace {

constexpr float kTiny = 1e-6f;
// Reach is judged with this much slack (metres) so a target exactly at arm's length counts as reached.
constexpr float kReachSlack = 1e-5f;

// A unit vector across `axis` (unit): the first of the candidates with a part across it.
Vector3 Across(Vector3 axis, Vector3 preferred, Vector3 fallback) {
  for (Vector3 v : {preferred, fallback, Vector3::right(), Vector3::forward()}) {
    const Vector3 across = v - axis * Vector3::Dot(axis, v);
    if (across.SqrMagnitude() > kTiny * kTiny) return across.Normalized();
  }
  return Vector3::up();
}

}  // namespace

TwoBoneIkResult SolveTwoBoneIk(const TwoBoneIkPose& pose, Vector3 target, Vector3 pole) {
  const float a = Vector3::Distance(pose.Upper, pose.Lower);
  const float b = Vector3::Distance(pose.Lower, pose.End);
  const Vector3 toTarget = target - pose.Upper;
  const float distance = toTarget.Magnitude();
  Vector3 axis = distance > kTiny ? toTarget / distance : (pose.End - pose.Upper).Normalized();
  if (axis.SqrMagnitude() < 0.5f) axis = (pose.Lower - pose.Upper).Normalized();

  const float shortest = std::fabs(a - b), longest = a + b;
  const float d = std::clamp(distance, shortest, longest);
  const Vector3 bend = Across(axis, pole, pose.Lower - pose.Upper);

  // The angle at the upper joint between the line to the end and the upper bone (law of cosines).
  const float cosUpper = d > kTiny && a > kTiny ? std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f) : 1.0f;
  const float sinUpper = std::sqrt(std::max(0.0f, 1.0f - cosUpper * cosUpper));
  const Vector3 lower = pose.Upper + (axis * cosUpper + bend * sinUpper) * a;
  const Vector3 end = pose.Upper + axis * d;

  // The shortest turns that carry each bone onto its new line; the lower bone is first carried along
  // by the upper one, as its child.
  const Quaternion turnUpper = Quaternion::FromToRotation(pose.Lower - pose.Upper, lower - pose.Upper);
  const Vector3 carriedLower = turnUpper * (pose.End - pose.Lower);
  const Quaternion turnLower = Quaternion::FromToRotation(carriedLower, end - lower);

  TwoBoneIkResult result;
  result.UpperRotation = (turnUpper * pose.UpperRotation).Normalized();
  result.LowerRotation = (turnLower * turnUpper * pose.LowerRotation).Normalized();
  result.Lower = lower;
  result.End = end;
  result.Reached = distance <= longest + kReachSlack && distance >= shortest - kReachSlack;
  return result;
}

bool ApplyTwoBoneIk(Transform& upper, Transform& lower, const Transform& end, Vector3 target, Vector3 pole) {
  const TwoBoneIkPose pose{upper.Position(), lower.Position(), end.Position(), upper.Rotation(), lower.Rotation()};
  const TwoBoneIkResult result = SolveTwoBoneIk(pose, target, pole);
  upper.SetRotation(result.UpperRotation);
  lower.SetRotation(result.LowerRotation);
  return result.Reached;
}

}  // namespace sv
