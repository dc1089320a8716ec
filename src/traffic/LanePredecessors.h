#pragma once
// Which lanes lead into each lane of a map: the network only links forwards.

#include <vector>

#include "traffic/TrafficLaneManagerData.h"

namespace sv {

class LanePredecessors {
 public:
  void Build(const MapTrafficData& map);
  /// The lanes whose successors include `lane`; empty for an address the map did not have.
  const std::vector<JointLaneData>& Of(const JointLaneData& lane) const;

 private:
  std::vector<size_t> roadStart;
  std::vector<std::vector<JointLaneData>> lists;
};

}  // namespace sv
