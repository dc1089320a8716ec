#pragma once
// A general path of cubic segments on a scene object (authoring and tools; the traffic does not use
// it). Segment s runs through Points 3s .. 3s+3, which are local to the object.

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class BezierCurve : public Component {
 public:
  std::vector<Vector3> Points;
  bool ScriptDisabled = false;
  bool IsPlayerPath = false;
  int DisplayMargin = 5;
  int DisplayCenter = 5;
  bool DrawLinkLines = false;
  float OpacityOfHidden = 0.25f;

  Vector3 GetPointPos(int i) const { return Points[static_cast<size_t>(i)]; }
  /// A segment whose two control points are both zero marks a jump, not a curve (never segment 0).
  bool IsTeleportPoint(int StartingPoint) const;
  /// The segment's point at t, plus the object's position when InWorldSpace. A segment beyond the points
  /// logs an error and gives zero.
  Vector3 GetPoint(float t, int StartingPoint, bool InWorldSpace) const;
  float GetLength(int StartingPoint, int Accuracy) const;
  Vector3 GetVelocity(float t, int StartingPoint) const;
  /// Looks along the velocity with world up; identity where the velocity vanishes.
  Quaternion GetDirection(float t, int StartingPoint) const;

 private:
  /// Index of the segment's first point, or -1 (logged) when the points do not reach.
  int SegmentStart(int StartingPoint) const;
};

}  // namespace sv
