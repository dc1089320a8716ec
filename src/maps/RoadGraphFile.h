#pragma once
// A road graph as a content file, `content/maps/<Map>.roads.json`:
//
//   { "version": 1, "map": "Wrenfield", "mapSize": 4496, "wraps": true,
//     "nodes": [ { "id": 0, "position": [0, 0, 0] } ],
//     "edges": [ { "id": 0, "from": 0, "to": 1, "lanes": [1, 1], "laneWidth": 3.5, "speed": "street",
//                  "name": "Raffles Road", "points": [[10, 0, 5]], "wrapOffset": [4496, 0, 0] } ] }
//
// "lanes" is [forward, backward]; "laneWidth", "speed" (lane, street, avenue, highway), "name", "points"
// and "wrapOffset" may be left out. The file is checked whole: node ids unique, every edge's ends known,
// at least one lane, a wrap offset only on a wrapping map.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "maps/RoadGraph.h"

namespace sv {

inline constexpr int kRoadGraphVersion = 1;

struct RoadGraphLoad {
  std::optional<RoadGraph> Graph;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks a road graph file; logs the error once on failure.
RoadGraphLoad LoadRoadGraphFile(const std::filesystem::path& file);
/// The same check on text already read; logs nothing.
RoadGraphLoad ParseRoadGraph(std::string_view text, std::string_view fileLabel);
/// The graph as the file's JSON text (positions rounded to centimetres).
std::string RoadGraphToJson(const RoadGraph& graph);

std::string_view RoadSpeedClassName(RoadSpeedClass speed);

}  // namespace sv
