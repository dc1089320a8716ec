/*
 * Edits and evaluates the curve of one lane. Evaluation reads CachedPoints, while the number of
 * BezierPoints picks a line, a quadratic or a cubic, so an edit must write the source points and
 * then call UpdateCachedPoints. That call leaves CachedLength and CachedDir as they were; after a
 * move they need their own rebuild.
 */
#include "traffic/LaneBezierHandler.h"

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "traffic/Bezier.h"

namespace sv {

void LaneBezierHandler::UpdateCachedPoints() {
  if (!IsStartPoint || !EndPoint) return;
  CachedPoints[0] = StartPoint;
  // Zero only fills the slot of a missing control point; position, velocity and length choose
  // their form by the point count and do not read it.
  CachedPoints[1] = BezierPoints.size() >= 1 ? BezierPoints[0] : Vector3::zero();
  CachedPoints[2] = BezierPoints.size() >= 2 ? BezierPoints[1] : Vector3::zero();
  CachedPoints[3] = *EndPoint;
}

void LaneBezierHandler::SetPoint(int i, Vector3 NewPos) {
  if (i == 0) {
    StartPoint = NewPos;
  } else if (i == 1 && !BezierPoints.empty()) {
    BezierPoints[0] = NewPos;
  } else if (i == 2 && BezierPoints.size() >= 2) {
    BezierPoints[1] = NewPos;
  } else if (i == 3 && EndPoint) {
    EndPoint = NewPos;
  }
  UpdateCachedPoints();
}

Vector3 LaneBezierHandler::CurvePoint(float t) const {
  if (BezierPoints.size() >= 2)
    return Bezier::GetPoint(CachedPoints[0], CachedPoints[1], CachedPoints[2], CachedPoints[3], t);
  // The quadratic form skips slot 2 and takes its end from slot 3. GetPosition handles lanes
  // without control points before coming here.
  return Bezier::GetPoint(CachedPoints[0], CachedPoints[1], CachedPoints[3], t);
}

float LaneBezierHandler::MeasureLength(int Accuracy) {
  if (BezierPoints.size() >= 2) {
    CachedLength = Bezier::GetLength(CachedPoints[0], CachedPoints[1], CachedPoints[2], CachedPoints[3], Accuracy);
  } else if (BezierPoints.size() == 1) {
    CachedLength = Bezier::GetLength(CachedPoints[0], CachedPoints[1], CachedPoints[3], Accuracy);
  } else {
    CachedLength = Vector3::Distance(CachedPoints[0], CachedPoints[3]);
  }
  return CachedLength;
}

Vector3 LaneBezierHandler::GetVelocity(float t) const {
  if (BezierPoints.size() >= 2)
    return Bezier::GetFirstDerivative(CachedPoints[0], CachedPoints[1], CachedPoints[2], CachedPoints[3], t);
  if (BezierPoints.size() == 1) return Bezier::GetFirstDerivative(CachedPoints[0], CachedPoints[1], CachedPoints[3], t);
  // A straight line has the same derivative at every t: the whole chord.
  return CachedPoints[3] - CachedPoints[0];
}

// The authoring operations refresh the cache as they go, so the next point is placed on the curve as
// it now is rather than on a stale copy.
void LaneBezierHandler::SwapStartAndEndPositions() {
  if (!EndPoint) return;
  std::swap(StartPoint, *EndPoint);
  UpdateCachedPoints();
}

void LaneBezierHandler::AddBezierPoint() {
  const int n = static_cast<int>(BezierPoints.size()) + 1;
  // The position is worked out before the point is added, so it lies on the curve in its old form:
  // t = 0.333 for the first point, 0.666 for the second.
  BezierPoints.push_back(GetPosition(static_cast<float>(n) * 0.333f, true));
  UpdateCachedPoints();
}

void LaneBezierHandler::RemoveBezierPoint(int PointID) {
  if (PointID < 0 || PointID >= static_cast<int>(BezierPoints.size())) return;
  BezierPoints.erase(BezierPoints.begin() + PointID);
  UpdateCachedPoints();
}

void LaneBezierHandler::SnapPointsToRoadSurface() {
  const uint32_t road = Layers::GetMask({"Road"});
  auto groundBelow = [&](Vector3 p, float& height) {
    RaycastHit hit;
    if (!Physics::Raycast(p + Vector3{0.0f, 10.0f, 0.0f}, Vector3::down(), &hit, 1000.0f, road)) return false;
    height = hit.point.y;
    return true;
  };
  // Only the height changes. The probe can lie away from the point: a control point usually sits
  // off the curve, so it takes the height of the ground under the curve instead.
  auto snap = [&](Vector3& point, Vector3 probe, const std::string& name) {
    float height = 0.0f;
    if (groundBelow(probe, height)) {
      point.y = height;
      Log::Info(name + " snapped to road surface!");
    } else {
      Log::Info("Could not find any valid surfaces below " + name + " to snap to!");
    }
  };
  snap(StartPoint, StartPoint, Name);
  if (EndPoint) snap(*EndPoint, *EndPoint, Name + " End");
  // The control probes below read the cache, so it must hold the snapped ends first. Both probes
  // then see the same curve, whichever runs first.
  UpdateCachedPoints();
  if (BezierPoints.size() >= 2) snap(BezierPoints[1], GetPosition(0.75f, true), "Bezier 1");
  if (!BezierPoints.empty()) snap(BezierPoints[0], GetPosition(0.25f, true), "Bezier 0");
  UpdateCachedPoints();
}

}  // namespace sv
