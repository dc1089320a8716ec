/*
 * Turns end points and directions, or a list of points, into a finished lane curve. Turn works out
 * the handles or falls back to Straight; both pass through FromPoints, which stores the points and
 * lets Finish rebuild the cached points, directions and length.
 */
#include "traffic/LaneCurveBuilder.h"

#include <cmath>

#include "platform/math/Quaternion.h"

namespace sv {
namespace {

void Finish(TrafficLaneData& lane) {
  LaneBezierHandler& b = lane.bezier;
  // Must be set before the update, which does nothing for other points; the velocities below then
  // read the fresh cache.
  b.IsStartPoint = true;
  b.UpdateCachedPoints();
  const Vector3 chord = b.CachedPoints[3] - b.CachedPoints[0];
  for (int k = 0; k <= 10; ++k) {
    Vector3 along = b.GetVelocity(static_cast<float>(k) / 10.0f);
    // The derivative vanishes where a control point coincides with its end; the chord still gives
    // a direction to look along.
    if (along.SqrMagnitude() < 1e-8f) along = chord;
    b.CachedDir[static_cast<size_t>(k)] = Quaternion::LookRotation(along, Vector3::up());
  }
  b.CachedLength = 0.0f;
  b.GetLength(10, true);
}

}  // namespace

void LaneCurveBuilder::Straight(TrafficLaneData& lane, Vector3 start, Vector3 end) {
  FromPoints(lane, {start, end});
}

void LaneCurveBuilder::Turn(TrafficLaneData& lane, Vector3 start, Vector3 startDirection, Vector3 end,
                            Vector3 endDirection) {
  const Vector3 chord = end - start;
  const float distance = chord.Magnitude();
  const float turn = Vector3::Angle(startDirection, endDirection) * Mathf::Deg2Rad;
  const Vector3 chordDir = distance > 1e-5f ? chord / distance : startDirection;
  // Aligned ends on one line need no bend.
  if (turn < 0.035f && Vector3::Angle(startDirection, chordDir) < 2.0f) {
    Straight(lane, start, end);
    return;
  }
  // A cubic arc: handles of 4/3 tan(turn/4) radii, or a third of the chord for a sideways shift.
  float handle = distance / 3.0f;
  if (turn > 0.1f) {
    // A chord is 2r sin(turn / 2). A 90 degree turn over 10 m has a radius of 7.07 and a handle of
    // about 3.9.
    const float radius = distance / (2.0f * std::sin(turn * 0.5f));
    handle = 4.0f / 3.0f * std::tan(turn * 0.25f) * radius;
  }
  handle = Mathf::Clamp(handle, 0.15f * distance, 0.75f * distance);
  FromPoints(lane, {start, start + startDirection * handle, end - endDirection * handle, end});
}

// Needs at least two points; those between the first and last become control points.
void LaneCurveBuilder::FromPoints(TrafficLaneData& lane, const std::vector<Vector3>& points) {
  LaneBezierHandler& b = lane.bezier;
  b.StartPoint = points.front();
  b.EndPoint = points.back();
  b.BezierPoints.assign(points.begin() + 1, points.end() - 1);
  Finish(lane);
}

std::vector<Vector3> LaneCurveBuilder::Sample(const TrafficLaneData& lane, int count) {
  std::vector<Vector3> out;
  out.reserve(static_cast<size_t>(count));
  // Needs a count of at least 2. Five samples fall at t = 0, 0.25, 0.5, 0.75 and 1, even in t
  // rather than in metres.
  for (int i = 0; i < count; ++i)
    out.push_back(lane.bezier.GetPosition(static_cast<float>(i) / static_cast<float>(count - 1), true));
  return out;
}

}  // namespace sv
