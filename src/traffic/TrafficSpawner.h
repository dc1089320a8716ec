#pragma once
// Where traffic cars appear: the pool's spawn attempts at start-up, the valid spawn roads, recycling far
// cars to new places near the player, and moving the pool onto a newly active map. Works on the
// runtime's state; made on the fly by the runtime.

#include <vector>

#include "platform/math/Vector3.h"
#include "traffic/TrafficLaneManagerData.h"

namespace sv {

class TrafficLaneManagerRuntime;

class TrafficSpawner {
 public:
  explicit TrafficSpawner(TrafficLaneManagerRuntime& runtime) : rt(runtime) {}

  /// One attempt of the car pool routine (the police template while the police count lasts).
  void SpawnAttempt();
  /// Moves every recyclable car to a free spot on a valid road beyond the player's near zone.
  void Recycle();
  /// Takes every car off its lane on `previous` and puts it on a random lane of the active map.
  void MoveCarsToActiveMap(MapTrafficData& previous);
  /// Not closed, not a junction, with lanes, under the spawn limit, and (unless `allowCloseSpawns`)
  /// lane 0 wholly beyond the mode 1 boundary of the first monitored position; in index order.
  std::vector<int> ValidSpawnRoadIds(bool allowCloseSpawns) const;
  int RandomValidSpawnRoadId(bool allowCloseSpawns) const;
  /// Nothing in the way a spacing either side, not near the player, and not in the camera's view when
  /// that rule is on.
  bool SpotIsFree(TrafficLaneData& lane, float t);

 private:
  bool IsSpawnRoad(const TrafficRoadData& road, Vector3 p, bool allowCloseSpawns) const;
  static int RoadOccupancy(const TrafficRoadData& road);
  const Transform* FirstMonitored() const;

  TrafficLaneManagerRuntime& rt;
};

}  // namespace sv
