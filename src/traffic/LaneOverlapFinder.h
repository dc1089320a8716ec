#pragma once
// Which turning paths of one junction get in each other's way, from their geometry: two paths that
// cross or come closer than a car's width are listed in each other's start or end overlap list, by
// where along each path they meet. Paths leaving from the same point are not: the cars on them queue.

#include "traffic/TrafficLaneManagerData.h"

namespace sv {

class LaneOverlapFinder {
 public:
  /// Where two lanes come closest: the horizontal distance (0 where they cross) and the curve
  /// parameters on each.
  struct Meeting {
    float Distance = 0.0f;
    float TA = 0.0f;
    float TB = 0.0f;
  };
  static Meeting Closest(const TrafficLaneData& a, const TrafficLaneData& b);

  /// Rebuilds the overlap lists of every lane of `road`; `clearance` in metres.
  static void Fill(TrafficRoadData& road, float clearance);
  /// Lists lanes `a` and `b` of `road` as overlapping (each in its start or end list, by where they come
  /// closest); a pair already listed is left alone.
  static void AddPair(TrafficRoadData& road, int a, int b);
  /// Makes every count field of the road's lanes match its list.
  static void UpdateCounts(TrafficRoadData& road);
};

}  // namespace sv
