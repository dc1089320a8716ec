#pragma once
// The curve of one lane: a start point, an end point and up to two control points between them, with
// the cached copies every evaluation reads. The running game only evaluates the cache; the authoring
// operations move points. A lane is held by value in its TrafficLaneData, so the per-frame work reads
// it without leaving the lane record.

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class LaneBezierHandler {
 public:
  // What every frame reads comes first.
  /// Arc length in metres as GetLength measures it; 0 means not yet computed.
  float CachedLength = 0.0f;
  /// Lets GetLength return CachedLength.
  bool UseCache = true;
  /// Only start points cache their curve.
  bool IsStartPoint = false;
  /// Control points in order; evaluation uses the first two.
  std::vector<Vector3> BezierPoints;
  /// Start, control 1, control 2 (zero when missing), end.
  std::array<Vector3, 4> CachedPoints{};
  /// Lane rotation at t = 0, 0.1, ..., 1, authored with the lane: forward along it, world up as up.
  std::array<Quaternion, 11> CachedDir{};
  /// Name of the start point; the snapping log lines use it.
  std::string Name;
  /// The start point's world position, metres.
  Vector3 StartPoint;
  /// The end point's world position; a handler without one caches nothing.
  std::optional<Vector3> EndPoint;
  // Authoring copies of the lane flags; the game reads the flags of the lane record.
  bool IsIntersection = false;
  bool WaitForClearIntersection = false;
  bool DontWaitForThisLane = false;

  /// Copies the points into CachedPoints; nothing unless IsStartPoint and EndPoint are set.
  void UpdateCachedPoints();
  /// CachedPoints[i], i in 0..3.
  Vector3 GetPoint(int i) const { return CachedPoints[static_cast<size_t>(i & 3)]; }
  /// Moves point i (0 start, 1 first control, 2 second control, 3 end; others move nothing), then
  /// refreshes the cache.
  void SetPoint(int i, Vector3 NewPos);
  /// The lane point at t. t = 0 and t = 1 give the cached ends exactly; the curve clamps t, the straight
  /// line (no control points, or UseBezierCurve false) does not.
  Vector3 GetPosition(float t, bool UseBezierCurve) const {
    if (t == 0.0f) return CachedPoints[0];
    if (t == 1.0f) return CachedPoints[3];
    if (UseBezierCurve && !BezierPoints.empty()) return CurvePoint(t);
    return CachedPoints[0] + (CachedPoints[3] - CachedPoints[0]) * t;
  }
  /// Metres; cached after the first call unless ForceRegen or !UseCache.
  float GetLength(int Accuracy, bool ForceRegen) {
    if (CachedLength > 0.0f && !ForceRegen && UseCache) return CachedLength;
    return MeasureLength(Accuracy);
  }
  /// Derivative of the curve at t (metres per unit of t).
  Vector3 GetVelocity(float t) const;
  /// CachedDir at round(clamp(t, 0, 1) × 10), halves to even: a step function, not interpolated.
  Quaternion GetDirection(float t) const {
    // Clamp (NaN to 0), then round halves to even: 0.05 -> 0, 0.15 -> 2, 0.25 -> 2.
    const float clamped = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    return CachedDir[static_cast<size_t>(std::nearbyint(clamped * 10.0f))];
  }

  // Authoring; each refreshes the cache.
  /// Exchanges the start and end positions; the control points stay where they are, in their order.
  void SwapStartAndEndPositions();
  /// Drops the points onto the road layer below them (rays from 10 m up, 1000 m long); logs each point.
  void SnapPointsToRoadSurface();
  /// Appends a control point on the curve at t = n × 0.333 (n the new count).
  void AddBezierPoint();
  /// Removes control point `PointID`, keeping the others in order; an id out of range does nothing.
  void RemoveBezierPoint(int PointID);

 private:
  Vector3 CurvePoint(float t) const;
  float MeasureLength(int Accuracy);
};

}  // namespace sv
