#pragma once
// Lays the lanes of a map on its road graph: every street gets its lanes each way as straight curves
// between its shape points; every junction gets one junction road whose lanes are the turning paths
// between the streets' lanes, with the overlaps of crossing paths and the waiting flags; dead ends get
// a turning loop; a street across a wrapping map's seam is cut there and its two halves joined.

#include <string>
#include <vector>

#include "maps/RoadGraph.h"
#include "traffic/LaneGeneratorSettings.h"
#include "traffic/TrafficLaneManagerData.h"

namespace sv {

class LaneGenerator {
 public:
  struct Result {
    MapTrafficData Map;
    /// What was left out or could not be joined up, one line each (also logged).
    std::vector<std::string> Warnings;
  };
  static Result Generate(const RoadGraph& graph, const LaneGeneratorSettings& settings = {});
};

}  // namespace sv
