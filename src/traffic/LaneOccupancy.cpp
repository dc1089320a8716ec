/*
 * Keeps a lane's list of cars and the cars' back-references to it in step. vehicleId indexes
 * `cars` and activeIdInLane indexes the lane's list, so inserting or removing in the middle must
 * renumber the cars behind.
 */
#include "traffic/LaneOccupancy.h"

#include <cassert>

namespace sv {

void LaneOccupancy::Leave(TrafficLaneData& lane, const VehicleTrafficData& car,
                          std::vector<VehicleTrafficData>& cars) {
  const int index = car.activeIdInLane;
  assert(index >= 0 && index < static_cast<int>(lane.activeAiVehicles.size()));
  lane.activeAiVehicles.erase(lane.activeAiVehicles.begin() + index);
  --lane.totalActiveAiVehicles;
  // The erased slot now holds the next car: with cars 7, 4, 9, removing 4 moves 9 from index 2 to
  // 1. The leaving car keeps its old index until it joins again.
  for (size_t i = static_cast<size_t>(index); i < lane.activeAiVehicles.size(); ++i)
    --cars[static_cast<size_t>(lane.activeAiVehicles[i].vehicleId)].activeIdInLane;
}

AIVehicleLaneData& LaneOccupancy::Join(const MapTrafficData& map, TrafficLaneData& lane, VehicleTrafficData& car,
                                       int vehicleId, float progress, float speed, int mode) {
  AIVehicleLaneData& entry = lane.activeAiVehicles.emplace_back(vehicleId, progress, speed, mode);
  // The count before the increment is the new entry's index, which holds only while the count
  // equals the list's size.
  car.activeIdInLane = lane.totalActiveAiVehicles;
  ++lane.totalActiveAiVehicles;
  car.activeRoadId = lane.roadId;
  car.activeLaneId = lane.laneId;
  entry.cachedIsJointLaneIntersection = LeadsIntoJunction(map, lane);
  return entry;
}

AIVehicleLaneData& LaneOccupancy::JoinInOrder(const MapTrafficData& map, TrafficLaneData& lane,
                                              VehicleTrafficData& car, std::vector<VehicleTrafficData>& cars,
                                              int vehicleId, float progress, float speed, int mode) {
  auto& list = lane.activeAiVehicles;
  // Equal progress goes behind: 0.6 joining 0.9, 0.6, 0.2 lands at index 2 and pushes 0.2 to 3.
  size_t at = 0;
  while (at < list.size() && list[at].vehicleProgress >= progress) ++at;
  auto placed = list.emplace(list.begin() + static_cast<long>(at), vehicleId, progress, speed, mode);
  for (size_t i = at + 1; i < list.size(); ++i) ++cars[static_cast<size_t>(list[i].vehicleId)].activeIdInLane;
  car.activeIdInLane = static_cast<int32_t>(at);
  ++lane.totalActiveAiVehicles;
  car.activeRoadId = lane.roadId;
  car.activeLaneId = lane.laneId;
  placed->cachedIsJointLaneIntersection = LeadsIntoJunction(map, lane);
  return *placed;
}

bool LaneOccupancy::LeadsIntoJunction(const MapTrafficData& map, const TrafficLaneData& lane) {
  if (lane.jointLanes.empty()) return false;
  return map.roadData[static_cast<size_t>(lane.jointLanes[0].roadId)].intersectionId >= 0;
}

}  // namespace sv
