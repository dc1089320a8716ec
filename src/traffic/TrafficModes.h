#pragma once
// The five calculation modes of a traffic car and what entering each does to it. 0: full detail (the
// AI car's per-frame update, engine sound, player tests); 1: on rails with collisions; 2 and 3: dormant;
// 4: dormant, and the runtime's far action is applied.

#include "traffic/TrafficLaneManagerData.h"
#include "traffic/TrafficRuntimeSettings.h"

namespace sv {

class TrafficModes {
 public:
  /// The mode of a car at squared distance `d2` from the nearest monitored position, against the four
  /// comparison values; a distance on a boundary takes the farther mode.
  static int ModeFor(float d2, float mode0, float mode1, float mode2, float recycle) {
    return d2 < mode0 ? 0 : d2 < mode1 ? 1 : d2 < mode2 ? 2 : d2 < recycle ? 3 : 4;
  }
  /// The transition into `mode` (0..4).
  static void Apply(VehicleTrafficData& car, int mode, const TrafficRuntimeSettings& settings);

 private:
  static void PutBackOnRoad(VehicleTrafficData& car);
  static void UndoFarAction(VehicleTrafficData& car, const TrafficRuntimeSettings& settings);
  static void MakeDormant(VehicleTrafficData& car);
};

}  // namespace sv
