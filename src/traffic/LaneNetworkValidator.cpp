/*
 * Walks the roads and lanes of a network and collects a line of text for each broken rule instead
 * of stopping at the first. While it checks a lane's successors it also counts arrivals per lane,
 * and a second pass over those counts finds the lanes nothing leads into. Road and lane numbers
 * read from the links and overlap lists are range-checked before they are used as indices, because
 * the network under test may be inconsistent.
 */
#include "traffic/LaneNetworkValidator.h"

#include <algorithm>
#include <cmath>

namespace sv {
namespace {

constexpr float kJoinTolerance = 0.05f;
constexpr float kMinLength = 0.01f;

std::string Where(const TrafficLaneData& lane) {
  return "road " + std::to_string(lane.roadId) + " lane " + std::to_string(lane.laneId);
}

/// `a` and `b` are the same place, or the same place seen across a wrapping map's seam.
bool Joins(Vector3 a, Vector3 b, const LaneNetwork& net) {
  Vector3 d = b - a;
  if (net.Wraps && net.MapSize > 0.0f) {
    // Takes whole map widths out of the gap: with MapSize 1000, an x gap of 999.98 rounds to one
    // width and leaves -0.02, which is within tolerance. Height is not wrapped.
    d.x -= std::round(d.x / net.MapSize) * net.MapSize;
    d.z -= std::round(d.z / net.MapSize) * net.MapSize;
  }
  return d.Magnitude() <= kJoinTolerance;
}

bool Lists(const TrafficLaneData& lane, int laneId) {
  // Both lists are searched because two lanes may meet near the start of one and the end of the
  // other.
  auto in = [&](const std::vector<JointLaneData>& list) {
    return std::any_of(list.begin(), list.end(), [&](const JointLaneData& j) { return j.laneId == laneId; });
  };
  return in(lane.startOverlappingLanes) || in(lane.endOverlappingLanes);
}

}  // namespace

std::vector<std::string> LaneNetworkValidator::Check(const LaneNetwork& net, size_t limit) {
  std::vector<std::string> faults;
  size_t total = 0;
  // Counts every fault but stores only the first `limit`: 53 faults at a limit of 50 give 50
  // lines, then a closing "... and 3 more".
  auto fault = [&](std::string line) {
    if (++total <= limit) faults.push_back(std::move(line));
  };
  const MapTrafficData& map = net.Map;
  if (map.roadCount != static_cast<int32_t>(map.roadData.size())) fault("roadCount does not match the roads");

  std::vector<std::vector<int>> predecessors(map.roadData.size());
  for (size_t r = 0; r < map.roadData.size(); ++r) predecessors[r].assign(map.roadData[r].lanes.size(), 0);
  // Tests against the real vector sizes rather than roadCount and laneCount, which may themselves
  // be wrong.
  auto valid = [&](const JointLaneData& a) {
    return a.roadId >= 0 && a.roadId < static_cast<int32_t>(map.roadData.size()) && a.laneId >= 0 &&
           a.laneId < static_cast<int32_t>(map.roadData[static_cast<size_t>(a.roadId)].lanes.size());
  };

  for (size_t r = 0; r < map.roadData.size(); ++r) {
    const TrafficRoadData& road = map.roadData[r];
    if (road.roadId != static_cast<int32_t>(r)) fault("road " + std::to_string(r) + ": roadId is " + std::to_string(road.roadId));
    if (road.laneCount != static_cast<int32_t>(road.lanes.size())) fault("road " + std::to_string(r) + ": laneCount does not match its lanes");
    if (road.lanes.empty()) fault("road " + std::to_string(r) + ": has no lanes");
    for (size_t l = 0; l < road.lanes.size(); ++l) {
      const TrafficLaneData& lane = road.lanes[l];
      if (lane.roadId != road.roadId || lane.laneId != static_cast<int32_t>(l)) {
        fault("road " + std::to_string(r) + " lane " + std::to_string(l) + ": its address does not match its place");
        // The checks below name and compare the lane by its own address, so a wrong address ends
        // them here. Its links then go uncounted, and lanes that only it leads to are reported as
        // unreachable too.
        continue;
      }
      if (lane.jointLaneCount != static_cast<int32_t>(lane.jointLanes.size()) ||
          lane.startOverlappingLaneCount != static_cast<int32_t>(lane.startOverlappingLanes.size()) ||
          lane.endOverlappingLaneCount != static_cast<int32_t>(lane.endOverlappingLanes.size()))
        fault(Where(lane) + ": a count does not match its list");
      LaneBezierHandler curve = lane.bezier;
      if (!curve.IsStartPoint || !curve.EndPoint) fault(Where(lane) + ": its curve has no end");
      if (curve.GetLength(10, false) < kMinLength) fault(Where(lane) + ": has zero length");
      if (lane.jointLanes.empty()) fault(Where(lane) + ": leads nowhere");
      for (const JointLaneData& next : lane.jointLanes) {
        if (!valid(next)) {
          fault(Where(lane) + ": links to a lane that does not exist");
          continue;
        }
        // Counted before the position test, so a successor that starts elsewhere still counts as
        // reached.
        ++predecessors[static_cast<size_t>(next.roadId)][static_cast<size_t>(next.laneId)];
        const TrafficLaneData& n = map.roadData[static_cast<size_t>(next.roadId)].lanes[static_cast<size_t>(next.laneId)];
        if (!Joins(lane.bezier.CachedPoints[3], n.bezier.CachedPoints[0], net))
          fault(Where(lane) + ": its successor " + Where(n) + " starts elsewhere");
      }
      for (const auto* list : {&lane.startOverlappingLanes, &lane.endOverlappingLanes}) {
        for (const JointLaneData& o : *list) {
          // Overlaps are looked up by laneId within this road. The range test has to come before
          // the list-back test, which uses the number as an index.
          if (o.laneId < 0 || o.laneId >= static_cast<int32_t>(road.lanes.size()) || o.laneId == lane.laneId) {
            fault(Where(lane) + ": overlaps a lane its road does not have");
            continue;
          }
          if (!Lists(road.lanes[static_cast<size_t>(o.laneId)], lane.laneId))
            fault(Where(lane) + ": overlaps lane " + std::to_string(o.laneId) + ", which does not list it back");
        }
      }
    }
  }
  // Has to wait until all links are counted. A lane that links to itself counts as its own
  // predecessor.
  for (size_t r = 0; r < map.roadData.size(); ++r)
    for (size_t l = 0; l < predecessors[r].size(); ++l)
      if (predecessors[r][l] == 0) fault(Where(map.roadData[r].lanes[l]) + ": cannot be reached");
  if (total > limit) faults.push_back("... and " + std::to_string(total - limit) + " more");
  return faults;
}

}  // namespace sv
