#pragma once
// A map's streets and buildings as content: what the city generator writes and the city builder reads.
// Positions are metres on the ground plane (x east, z north, the ground's top at y = 0); sizes are
// full widths. The file is JSON with a version field and is checked whole at load:
//
//   { "version": 1, "name": "Wrenfield", "seed": 8, "origin": [0, 0],
//     "ground": { "size": 4496 }, "pavement": { "kerbHeight": 0.15 },
//     "roads": [ { "center": [0, 32], "length": 52, "width": 12, "axis": "z" } ],
//     "junctions": [ { "center": [0, 0], "size": 12 } ],
//     "blocks": [ { "min": [6, 6], "max": [58, 58], "kind": "buildings",
//                   "buildings": [ { "center": [20, 20], "size": [14, 22, 12], "color": [0.8, 0.7, 0.6] } ] }
//                   ],
//     "hospital": { "center": [40, 32], "size": [26, 18, 40], "bay": { "min": [8, 20], "max": [24, 44] } },
//     "water": { "min": [160, -300], "max": [220, 300], "level": -0.6, "depth": 3 },
//     "lamps": [ [7, 10] ], "trees": [ [150, 20] ],
//     "hills": [ { "center": [400, 300], "radius": 180, "height": 35 } ] }
//
// A file that fails the check yields no layout and one error naming the file, the place and what is
// wrong, so nothing is ever built from half-read content.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

inline constexpr int kCityLayoutVersion = 1;

/// An axis-aligned rectangle on the ground, `Min` south-west of `Max` (x, z).
struct CityRect {
  Vector2 Min;
  Vector2 Max;
  Vector2 Center() const { return {(Min.x + Max.x) * 0.5f, (Min.y + Max.y) * 0.5f}; }
  Vector2 Size() const { return {Max.x - Min.x, Max.y - Min.y}; }
  bool Contains(Vector2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
};

/// A straight stretch of two-lane road between junctions; `AlongX` runs east-west, else north-south.
struct CityRoad {
  Vector2 Center;
  float Length = 0.0f;  ///< Metres along the road.
  float Width = 0.0f;   ///< Metres kerb to kerb.
  bool AlongX = false;
};

/// A square crossing where roads meet.
struct CityJunction {
  Vector2 Center;
  float Size = 0.0f;
};

struct CityBuilding {
  Vector2 Center;
  Vector3 Size;  ///< Width (x), height (y) and depth (z), metres; it stands on its block's pavement.
  Color Tint;
};

struct CityBlock {
  enum class Kind { Buildings, Park, Hospital };
  CityRect Area;  ///< The raised pavement, kerb to kerb.
  Kind BlockKind = Kind::Buildings;
  std::vector<CityBuilding> Buildings;
};

/// The hospital's main building and its drop-off bay (where missions deliver the patient).
struct CityHospital {
  Vector2 Center;
  Vector3 Size;
  CityRect Bay;
};

/// A stretch of open water sunk into the ground: its surface `Level` metres below the ground's top, its
/// bed `Depth` metres below the ground's top.
struct CityWater {
  CityRect Area;
  float Level = -0.6f;
  float Depth = 3.0f;
};

/// A low grassy dome far out of town: a sphere cap `Height` metres tall over a circle of `Radius`.
struct CityHill {
  Vector2 Center;
  float Radius = 0.0f;
  float Height = 0.0f;
};

struct CityLayout {
  std::string Name;
  uint32_t Seed = 0;
  /// Where the generator centred the town (the junction at the spawn point), metres (x, z).
  Vector2 Origin;
  /// Edge of the square of ground centred on the origin, metres.
  float GroundSize = 4496.0f;
  /// Height of the blocks' pavements above the road, metres.
  float KerbHeight = 0.15f;
  std::vector<CityRoad> Roads;
  std::vector<CityJunction> Junctions;
  std::vector<CityBlock> Blocks;
  CityHospital Hospital;
  CityWater Water;
  std::vector<Vector2> Lamps;
  std::vector<Vector2> Trees;
  std::vector<CityHill> Hills;
};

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
/// The layout as the file's JSON text (two-space indented, numbers rounded to centimetres).
std::string CityLayoutToJson(const CityLayout& layout);

}  // namespace sv
