/*
 * Inverts the forward links of a map into one flat table with a list per lane. The table is a
 * snapshot, so Build must run again after lanes or links change, and lists returned by Of should
 * not be held across that.
 */
#include "traffic/LanePredecessors.h"

namespace sv {

void LanePredecessors::Build(const MapTrafficData& map) {
  roadStart.assign(map.roadData.size() + 1, 0);
  // Running totals: roads with 2, 0 and 3 lanes give 0, 2, 2, 5, so lane 1 of road 2 is list 3.
  for (size_t r = 0; r < map.roadData.size(); ++r) roadStart[r + 1] = roadStart[r] + map.roadData[r].lanes.size();
  lists.assign(roadStart.back(), {});
  for (const TrafficRoadData& road : map.roadData)
    for (const TrafficLaneData& lane : road.lanes)
      for (const JointLaneData& next : lane.jointLanes) {
        const size_t r = static_cast<size_t>(next.roadId);
        if (r + 1 < roadStart.size() && roadStart[r] + static_cast<size_t>(next.laneId) < roadStart[r + 1])
          lists[roadStart[r] + static_cast<size_t>(next.laneId)].push_back({lane.roadId, lane.laneId});
      }
}

const std::vector<JointLaneData>& LanePredecessors::Of(const JointLaneData& lane) const {
  static const std::vector<JointLaneData> none;
  const size_t r = static_cast<size_t>(lane.roadId);
  if (lane.roadId < 0 || r + 1 >= roadStart.size() || lane.laneId < 0) return none;
  const size_t at = roadStart[r] + static_cast<size_t>(lane.laneId);
  return at < roadStart[r + 1] ? lists[at] : none;
}

}  // namespace sv
