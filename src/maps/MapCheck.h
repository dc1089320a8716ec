#pragma once
// The checks a map's three files must pass together beyond what each file's own reader checks: nothing
// built on a road, the road graph matching the streets, every named place where its name says (a fire
// on its street, a job site on a road of the graph) and every place reachable by road from the first
// spawn point. Each problem is one line naming the file, the place in it and what is wrong.

#include <string>
#include <vector>

#include "maps/CityLayout.h"
#include "maps/MapPlaces.h"
#include "maps/RoadGraph.h"

namespace sv {

struct MapProblem {
  std::string File;
  std::string Place;
  std::string What;
  /// "<file>: <place>: <what>".
  std::string Line() const { return File + ": " + Place + ": " + What; }
};

/// The names the problems give the three files.
struct MapFileNames {
  std::string Layout = "city.json";
  std::string Roads = "roads.json";
  std::string Places = "places.json";
};

/// Every problem found, in a fixed order (layout, road graph, places); empty when the map is sound.
std::vector<MapProblem> CheckMap(const CityLayout& layout, const RoadGraph& roads, const MapPlaces& places,
                                 const MapFileNames& files = {});

/// Which nodes (indexed like `roads.Nodes`) can be reached from node index `start` along edges with a
/// lane in the direction travelled.
std::vector<bool> ReachableNodes(const RoadGraph& roads, int start);
/// The edge nearest `p` (on the ground) and its distance in metres; -1 when the graph has none.
int NearestEdge(const RoadGraph& roads, Vector3 p, float* distance = nullptr);

}  // namespace sv
