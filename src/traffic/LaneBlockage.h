#pragma once
// The rules by which an on-rails car decides whether it may go on: another car or the player in the
// stretch of lane ahead, the player close behind, and whether it may enter its next lane. A view over
// the runtime's state (settings, the active map, the pool, this frame's monitored positions); it
// changes nothing.

#include <vector>

#include "platform/math/Vector3.h"
#include "traffic/TrafficLaneManagerData.h"
#include "traffic/TrafficRuntimeSettings.h"

namespace sv {

class LaneBlockage {
 public:
  LaneBlockage(const TrafficRuntimeSettings& settings, MapTrafficData& map, const std::vector<VehicleTrafficData>& cars,
               const std::vector<Vector3>& monitored)
      : s(settings), map(map), cars(cars), monitored(monitored) {}

  /// The first car of `lane`'s list strictly between the two progress values: Player when that car is
  /// itself held up by the player, else Ai; None without one.
  BlockageType GetBlockageState(const TrafficLaneData& lane, float minProgress, float maxProgress) const;
  /// The stretch from minProgress to distanceMulti spacings ahead: cars on it, cars in the first spacing
  /// of every successor when it reaches past the lane's end, and (at calculation mode 0) the player
  /// ahead in the lane's band or behind in the double band.
  BlockageType CheckBlockage(TrafficLaneData& lane, float minProgress, int calculationMode, float distanceMulti) const;
  /// Whether a car may enter `lane` (`dist` = one spacing in `lane`'s progress units): closed roads
  /// never, streets when their first spacing is clear, junction paths by the waiting and overlap rules
  /// and a clear first spacing, then the stretch two to one spacings before `lane`'s end at the car's
  /// progress must be free.
  bool CanJoinLane(TrafficLaneData& lane, const AIVehicleLaneData& vehicleLaneData, float dist, bool isRoadChange) const;

  /// P lies in the strip of half-width w along the lane through C with right axis r (ground plane).
  static bool InBand(Vector3 p, Vector3 c, Vector3 r, float w);
  /// Metres (the length every spacing and speed is measured against).
  static float Length(TrafficLaneData& lane) { return lane.bezier.GetLength(10, false); }

 private:
  TrafficLaneData& Lane(const JointLaneData& a) const {
    return map.roadData[static_cast<size_t>(a.roadId)].lanes[static_cast<size_t>(a.laneId)];
  }

  const TrafficRuntimeSettings& s;
  MapTrafficData& map;
  const std::vector<VehicleTrafficData>& cars;
  const std::vector<Vector3>& monitored;
};

}  // namespace sv
