#pragma once
// A city layout as a content file, `content/maps/<Map>.city.json`, one record a line:
//
//   { "version": 2, "name": "Wrenfield", "seed": 8, "origin": [0, 0], "mapSize": 4496, "wraps": true,
//     "kerbHeight": 0.15,
//     "roads": [ {"center": [0, 32], "length": 52, "width": 10, "axis": "z", "lanes": 1, "speed": "street",
//                 "name": "Raffles Road"} ],
//     "junctions": [ {"center": [0, 0], "size": 17} ],
//     "blocks": [ {"min": [6, 6], "max": [58, 58], "kind": "buildings", "district": "centre",
//                  "buildings": [[20, 20, 14, 22, 12, 0.8, 0.7, 0.6, 0, "Dalorium Museum"]]} ],
//     "hospitals": [ {"center": [40, 32], "size": [26, 18, 40], "bay": {"min": [8, 20], "max": [24, 44]},
//                     "name": "St Alder's"} ],
//     "stations": [ {"center": [..], "size": [..], "apron": {"min": [..], "max": [..]}} ],
//     "water": [ {"min": [..], "max": [..], "level": -0.6, "depth": 3, "name": "River Wren"} ],
//     "hills": [ {"center": [..], "radius": 300, "height": 20} ],
//     "barriers": [ {"min": [..], "max": [..], "height": 4} ],
//     "interiors": [ {"door": [x, z], "facing": 90, "room": {"center": [x, y, z], "size": [w, h, d]}} ],
//     "lamps": [[7, 10]], "trees": [[150, 20]] }
//
// A building is [x, z, width, height, depth, red, green, blue, roof] with an optional name last. The
// file is checked whole at load: a file that fails yields no layout and one error naming the file, the
// place and what is wrong, so nothing is ever built from half-read content.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "maps/CityLayout.h"

namespace sv {

inline constexpr int kCityLayoutVersion = 2;
/// The steepest a hill may rise, as a gradient (about 8 degrees): every vehicle climbs it at city speed.
inline constexpr float kMaxHillSlope = 0.14f;

struct CityLayoutLoad {
  std::optional<CityLayout> Layout;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks a layout file; on failure logs the error once and returns it.
CityLayoutLoad LoadCityLayoutFile(const std::filesystem::path& file);
/// The same check on text already read; `fileLabel` names the file in the error. Logs nothing.
CityLayoutLoad ParseCityLayout(std::string_view text, std::string_view fileLabel);
/// The layout as the file's JSON text (numbers rounded to centimetres, one record a line).
std::string CityLayoutToJson(const CityLayout& layout);

std::string_view CityDistrictName(CityDistrict district);
std::string_view CityBlockKindName(CityBlock::Kind kind);

}  // namespace sv
