#pragma once
// The two procedures that move a car in and out of a lane's occupancy list while keeping every car's
// activeIdInLane pointing at its own entry.

#include <vector>

#include "traffic/TrafficLaneManagerData.h"

namespace sv {

class LaneOccupancy {
 public:
  /// Removes car `car`'s entry (at its activeIdInLane) from `lane` and moves the indices of the cars
  /// after it down by one.
  static void Leave(TrafficLaneData& lane, const VehicleTrafficData& car, std::vector<VehicleTrafficData>& cars);
  /// Appends an entry (vehicleId, progress, speed, mode) to `lane`, points `car` at it and sets the
  /// entry's junction flag from the lane's first successor in `map`. Returns the new entry.
  static AIVehicleLaneData& Join(const MapTrafficData& map, TrafficLaneData& lane, VehicleTrafficData& car,
                                 int vehicleId, float progress, float speed, int mode);
  /// Join, but the entry goes in front of the first car behind `progress`, so a lane's list stays
  /// ordered front to back when a car is put down part-way along (spawning, recycling).
  static AIVehicleLaneData& JoinInOrder(const MapTrafficData& map, TrafficLaneData& lane, VehicleTrafficData& car,
                                        std::vector<VehicleTrafficData>& cars, int vehicleId, float progress,
                                        float speed, int mode);
  /// Whether the road of `lane`'s first successor is a junction (false without successors).
  static bool LeadsIntoJunction(const MapTrafficData& map, const TrafficLaneData& lane);
};

}  // namespace sv
