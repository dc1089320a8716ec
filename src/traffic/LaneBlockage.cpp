#include "traffic/LaneBlockage.h"

#include <cmath>

namespace sv {
namespace {

/// Ground-plane unit vector; zero when 1e-5 or shorter.
Vector3 Flat(Vector3 v) {
  const Vector3 f{v.x, 0.0f, v.z};
  const float length = f.Magnitude();
  return length > 1e-5f ? f / length : Vector3::zero();
}

float Dot2(Vector3 a, Vector3 b) { return a.x * b.x + a.z * b.z; }

}  // namespace

bool LaneBlockage::InBand(Vector3 p, Vector3 c, Vector3 r, float w) {
  return Dot2(r, Flat(p - (c - r * w))) >= 0.0f && Dot2(r, Flat(p - (c + r * w))) <= 0.0f;
}

BlockageType LaneBlockage::GetBlockageState(const TrafficLaneData& lane, float minProgress, float maxProgress) const {
  for (const AIVehicleLaneData& entry : lane.activeAiVehicles) {
    if (!s.stopForOffRoadCars && !cars[static_cast<size_t>(entry.vehicleId)].isOnRoad) continue;
    if (entry.vehicleProgress > minProgress && entry.vehicleProgress < maxProgress)
      return entry.lastBlockageReason == BlockageType::Player ? BlockageType::Player : BlockageType::Ai;
  }
  return BlockageType::None;
}

BlockageType LaneBlockage::CheckBlockage(TrafficLaneData& lane, float minProgress, int calculationMode,
                                         float distanceMulti) const {
  const float maxProgress = minProgress + distanceMulti * s.distanceBetweenVehicles / Length(lane);
  BlockageType r = GetBlockageState(lane, minProgress, maxProgress);
  if (r != BlockageType::None || monitored.empty()) return r;
  // The successors' first spacing does not depend on the monitored position: tested once.
  if (maxProgress >= 1.0f) {
    for (const JointLaneData& next : lane.jointLanes) {
      TrafficLaneData& n = Lane(next);
      r = GetBlockageState(n, -1.0f, s.distanceBetweenVehicles / Length(n));
      if (r != BlockageType::None) return r;
    }
  }
  if (calculationMode > 0) return BlockageType::None;

  const LaneBezierHandler& b = lane.bezier;
  const Vector3 a = b.GetPosition(minProgress, true);
  const Vector3 e = b.GetPosition(maxProgress, true);
  const Quaternion ra = b.GetDirection(minProgress);
  const Quaternion re = b.GetDirection(maxProgress);
  const Vector3 forwardA = ra * Vector3::forward(), rightA = ra * Vector3::right();
  const Vector3 forwardE = re * Vector3::forward(), rightE = re * Vector3::right();
  for (const Vector3& p : monitored) {
    // Past the car and short of the stretch's end, within the lane's band.
    if (Dot2(forwardA, Flat(p - a)) >= 0.0f && Dot2(forwardE, Flat(p - e)) < 0.0f &&
        (InBand(p, a, rightA, s.laneWidth) || InBand(p, e, rightE, s.laneWidth)))
      return BlockageType::Player;
    // Level with or behind the car, within the double band, however far back.
    if (Dot2(-forwardA, Flat(p - a)) >= 0.0f &&
        (InBand(p, a, rightA, 2.0f * s.laneWidth) || InBand(p, e, rightE, 2.0f * s.laneWidth)))
      return BlockageType::PlayerBehind;
  }
  return BlockageType::None;
}

bool LaneBlockage::CanJoinLane(TrafficLaneData& lane, const AIVehicleLaneData& vehicleLaneData, float dist,
                               bool isRoadChange) const {
  if (isRoadChange) {
    const TrafficRoadData& road = map.roadData[static_cast<size_t>(lane.roadId)];
    if (road.roadClosed) return false;
    if (road.intersectionId < 0) return !IsBlocked(CheckBlockage(lane, 0.0f, 0, 1.0f));
    if (lane.waitForClearIntersection) {
      for (const TrafficLaneData& other : road.lanes)
        if (!other.dontWaitForThisLane && other.totalActiveAiVehicles > 0) return false;
    } else if (!lane.dontWaitForThisLane) {
      for (const TrafficLaneData& other : road.lanes)
        if (other.waitForClearIntersection && other.totalActiveAiVehicles > 0) return false;
      for (const auto* list : {&lane.startOverlappingLanes, &lane.endOverlappingLanes})
        for (const JointLaneData& o : *list)
          if (road.lanes[static_cast<size_t>(o.laneId)].totalActiveAiVehicles > 0) return false;
    }
    // A junction path is often shorter than a spacing, so the stretch below tests nothing on it: its
    // first spacing, reaching into the lane after it, must be clear too, or a car turning in behind one
    // that merged a moment ago would drive into it.
    if (IsBlocked(CheckBlockage(lane, 0.0f, vehicleLaneData.calculationMode, 1.0f))) return false;
  }
  const float p = vehicleLaneData.vehicleProgress;
  return !IsBlocked(CheckBlockage(lane, p - 2.0f * dist, vehicleLaneData.calculationMode, 1.0f));
}

}  // namespace sv
