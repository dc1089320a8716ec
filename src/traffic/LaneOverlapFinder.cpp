/*
 * Finds where pairs of lanes on one road come closest and records each lane in the other's start
 * or end overlap list. Curves are sampled into short straight segments and compared pairwise on
 * the ground plane, ignoring height. Fill derives all pairs of a road from geometry, while AddPair
 * takes a pair the caller already knows and uses the geometry only to choose the list. Fill clears
 * the lists first, so pairs added with AddPair must come after it.
 */
#include "traffic/LaneOverlapFinder.h"

#include <algorithm>
#include <vector>

#include "platform/math/Vector2.h"
#include "traffic/LaneCurveBuilder.h"

namespace sv {
namespace {

// 17 samples give 16 segments per curve, so one call of Closest compares 256 segment pairs.
constexpr int kSamples = 17;
constexpr float kSameStart = 0.05f;

Vector2 Flat(Vector3 v) { return {v.x, v.z}; }

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

/// Closest points of segments p0-p1 and q0-q1: distance and the fraction along each.
void SegmentClosest(Vector2 p0, Vector2 p1, Vector2 q0, Vector2 q1, float& distance, float& s, float& u) {
  const Vector2 d1 = p1 - p0, d2 = q1 - q0;
  // Solves p0 + s*d1 = q0 + u*d2 with cross products. For (0,0)-(4,0) and (1,-1)-(1,3) the
  // denominator is 16 and both numerators are 4, so s = u = 0.25 and they cross at (1,0). Near
  // zero the segments are parallel, or one has no length, and the end point tests below decide.
  const float denom = Cross(d1, d2);
  if (std::fabs(denom) > 1e-9f) {
    const float sc = Cross(q0 - p0, d2) / denom;
    const float uc = Cross(q0 - p0, d1) / denom;
    if (sc >= 0.0f && sc <= 1.0f && uc >= 0.0f && uc <= 1.0f) {
      distance = 0.0f;
      s = sc;
      u = uc;
      return;
    }
  }
  // No crossing: the closest pair has an end point of one segment.
  auto pointToSegment = [](Vector2 p, Vector2 a, Vector2 b, float& f) {
    const Vector2 ab = b - a;
    const float len2 = Vector2::Dot(ab, ab);
    // A segment without length is treated as its first point, which avoids dividing by zero.
    f = len2 > 1e-12f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return Vector2::Distance(p, a + ab * f);
  };
  distance = Mathf::Infinity;
  float f = 0.0f, d = 0.0f;
  if ((d = pointToSegment(p0, q0, q1, f)) < distance) distance = d, s = 0.0f, u = f;
  if ((d = pointToSegment(p1, q0, q1, f)) < distance) distance = d, s = 1.0f, u = f;
  if ((d = pointToSegment(q0, p0, p1, f)) < distance) distance = d, s = f, u = 0.0f;
  if ((d = pointToSegment(q1, p0, p1, f)) < distance) distance = d, s = f, u = 1.0f;
}

// Compares laneId only, so it is meaningful just for lanes of the same road.
bool Listed(const TrafficLaneData& lane, int other) {
  auto has = [&](const std::vector<JointLaneData>& list) {
    return std::any_of(list.begin(), list.end(), [&](const JointLaneData& j) { return j.laneId == other; });
  };
  return has(lane.startOverlappingLanes) || has(lane.endOverlappingLanes);
}

void ListAt(TrafficLaneData& lane, const TrafficLaneData& other, float t) {
  (t < 0.5f ? lane.startOverlappingLanes : lane.endOverlappingLanes).push_back({other.roadId, other.laneId});
}

}  // namespace

LaneOverlapFinder::Meeting LaneOverlapFinder::Closest(const TrafficLaneData& a, const TrafficLaneData& b) {
  const std::vector<Vector3> pa = LaneCurveBuilder::Sample(a, kSamples);
  const std::vector<Vector3> pb = LaneCurveBuilder::Sample(b, kSamples);
  Meeting best{Mathf::Infinity, 0.0f, 0.0f};
  // Turns a segment number and the fraction within it into a parameter over the whole curve:
  // segment 4 at fraction 0.5 becomes 4.5 / 16 = 0.28125.
  const float step = 1.0f / static_cast<float>(kSamples - 1);
  for (int i = 0; i + 1 < kSamples; ++i) {
    for (int j = 0; j + 1 < kSamples; ++j) {
      float d = 0.0f, s = 0.0f, u = 0.0f;
      SegmentClosest(Flat(pa[static_cast<size_t>(i)]), Flat(pa[static_cast<size_t>(i + 1)]),
                     Flat(pb[static_cast<size_t>(j)]), Flat(pb[static_cast<size_t>(j + 1)]), d, s, u);
      // Ties go to the earliest meeting along the first lane.
      if (d < best.Distance - 1e-4f) best = {d, (static_cast<float>(i) + s) * step, (static_cast<float>(j) + u) * step};
    }
  }
  return best;
}

void LaneOverlapFinder::Fill(TrafficRoadData& road, float clearance) {
  // Ground-plane boxes of the curves (their control points bound them), widened by the clearance:
  // paths whose boxes are apart cannot meet.
  std::vector<std::pair<Vector2, Vector2>> boxes;
  for (TrafficLaneData& lane : road.lanes) {
    lane.startOverlappingLanes.clear();
    lane.endOverlappingLanes.clear();
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    // A curve may have fewer than two inner control points. With one, the loop reads cached points
    // 0, 1 and 3 and skips 2, so an unused slot cannot stretch the box.
    const size_t points = lane.bezier.BezierPoints.empty() ? 0 : std::min<size_t>(lane.bezier.BezierPoints.size(), 2);
    for (size_t k = 0; k < 4; ++k) {
      if (k > 0 && k < 3 && k > points) continue;
      const Vector2 p = Flat(lane.bezier.CachedPoints[k]);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    boxes.push_back({lo - Vector2{clearance, clearance}, hi + Vector2{clearance, clearance}});
  }
  const int n = static_cast<int>(road.lanes.size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      TrafficLaneData& a = road.lanes[static_cast<size_t>(i)];
      TrafficLaneData& b = road.lanes[static_cast<size_t>(j)];
      // Lanes that begin together are left out before any distance is measured, since their
      // distance would be zero at the start.
      if (Vector3::Distance(a.bezier.CachedPoints[0], b.bezier.CachedPoints[0]) < kSameStart) continue;
      const auto& ba = boxes[static_cast<size_t>(i)];
      const auto& bb = boxes[static_cast<size_t>(j)];
      // Both boxes are already widened, so this rejects only pairs more than twice the clearance
      // apart on an axis. Closest makes the exact decision.
      if (ba.second.x < bb.first.x || bb.second.x < ba.first.x || ba.second.y < bb.first.y || bb.second.y < ba.first.y)
        continue;
      const Meeting m = Closest(a, b);
      if (m.Distance >= clearance) continue;
      // Each lane is filed by its own parameter: with TA 0.2 and TB 0.8, b goes into a's start
      // list and a into b's end list. Exactly 0.5 counts as the end.
      ListAt(a, b, m.TA);
      ListAt(b, a, m.TB);
    }
  }
  UpdateCounts(road);
}

// Unlike Fill, this applies neither the clearance nor the shared-start test, so the pair is listed
// however far apart the lanes are. `a` and `b` must be valid lane indices of `road`.
void LaneOverlapFinder::AddPair(TrafficRoadData& road, int a, int b) {
  if (a == b) return;
  TrafficLaneData& la = road.lanes[static_cast<size_t>(a)];
  TrafficLaneData& lb = road.lanes[static_cast<size_t>(b)];
  // One side is enough to test, because Fill and AddPair write both sides together.
  if (Listed(la, b)) return;
  const Meeting m = Closest(la, lb);
  ListAt(la, lb, m.TA);
  ListAt(lb, la, m.TB);
  UpdateCounts(road);
}

void LaneOverlapFinder::UpdateCounts(TrafficRoadData& road) {
  for (TrafficLaneData& lane : road.lanes) {
    lane.startOverlappingLaneCount = static_cast<int32_t>(lane.startOverlappingLanes.size());
    lane.endOverlappingLaneCount = static_cast<int32_t>(lane.endOverlappingLanes.size());
  }
}

}  // namespace sv
