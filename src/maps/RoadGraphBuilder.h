#pragma once
// The road graph of a layout: a node at every junction and every dead end, an edge for every stretch of
// road between them with its lanes, lane width, speed class and name. On a wrapping map the two pieces
// of a road that leaves at one edge and comes back at the other make one edge across the seam.

#include "maps/CityLayout.h"
#include "maps/RoadGraph.h"

namespace sv {

RoadGraph BuildRoadGraph(const CityLayout& layout);

}  // namespace sv
