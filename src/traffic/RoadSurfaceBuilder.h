#pragma once
// The walkable surfaces of a map's streets, from its road graph, for its navigation mesh: each street's
// carriageway, a patch over each junction, a crossing strip across each street where it meets a
// junction, and pavements raised by a kerb along both sides.

#include "maps/RoadGraph.h"
#include "platform/nav/NavGeometry.h"

namespace sv {

struct RoadSurfaceSettings {
  float PavementWidth = 3.0f;  ///< Metres.
  float KerbHeight = 0.15f;    ///< Metres the pavement stands above the road.
  float CrossingWidth = 3.0f;  ///< Metres along the street.
};

class RoadSurfaceBuilder {
 public:
  static NavGeometry Build(const RoadGraph& graph, const RoadSurfaceSettings& settings = {});
};

}  // namespace sv
