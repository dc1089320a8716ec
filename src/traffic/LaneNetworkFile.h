#pragma once
// A map's lane network as a content file, `content/traffic/<Map>.lanes.json`, written by
// sirenvale-lanegen and read when the map is set up:
//
//   { "version": 1, "map": "Wrenfield", "mapSize": 4496, "wraps": true,
//     "roads": [ { "junction": -1,
//                  "lanes": [ { "points": [[0, 0, 0], [40, 0, 0]], "length": 40,
//                               "directions": [[0, 90]],
//                               "next": [[3, 0]], "startOverlaps": [2], "endOverlaps": [],
//                               "waitForClear": false, "dontWait": false } ] } ] }
//
// "points" are the start, up to two control points and the end; "directions" the lane's rotation at
// t = 0, 0.1, ..., 1 as [pitch, yaw] in degrees, or one pair for all eleven; "junction" is the road's
// junction id (-1 for a street). The writer puts one lane on a line. "next", the overlap lists and the two flags may be left out. The file is checked
// whole: every link must name an existing lane, every overlap a lane of the same road.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "traffic/TrafficLaneManagerData.h"

namespace sv {

inline constexpr int kLaneNetworkVersion = 1;

struct LaneNetwork {
  std::string MapName;
  /// Side of the square play area, metres (the seam of a wrapping map lies at ±MapSize / 2).
  float MapSize = 0.0f;
  bool Wraps = false;
  MapTrafficData Map;
};

struct LaneNetworkLoad {
  std::optional<LaneNetwork> Network;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

class LaneNetworkFile {
 public:
  /// Reads and checks a lane file; logs the error once on failure.
  static LaneNetworkLoad Load(const std::filesystem::path& file);
  /// The same check on text already read; logs nothing.
  static LaneNetworkLoad Parse(std::string_view text, std::string_view fileLabel);
  /// The network as the file's JSON text (positions to the centimetre, angles to a hundredth of a degree,
  /// one lane a line).
  static std::string ToJson(const LaneNetwork& network);
};

}  // namespace sv
