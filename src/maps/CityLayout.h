#pragma once
// A map's streets, blocks, water, terrain and landmarks: what the map generator writes and the city
// builder, the road graph, the map picture and the content checks read. Positions are metres on the
// ground plane (x east, z north; the flat ground's top is y = 0, roads lie on it); sizes are full widths.
// The map is a square of `GroundSize` centred on the world's origin; on a wrapping map leaving it at one
// edge enters it at the opposite one. The file that holds a layout is described in CityLayoutFile.h.

#include <cstdint>
#include <string>
#include <vector>

#include "maps/RoadGraph.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

/// An axis-aligned rectangle on the ground, `Min` south-west of `Max` (x, z).
struct CityRect {
  Vector2 Min;
  Vector2 Max;
  Vector2 Center() const { return {(Min.x + Max.x) * 0.5f, (Min.y + Max.y) * 0.5f}; }
  Vector2 Size() const { return {Max.x - Min.x, Max.y - Min.y}; }
  bool Contains(Vector2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
  /// Shares more than an edge with `o`.
  bool Overlaps(const CityRect& o) const {
    return Min.x < o.Max.x && o.Min.x < Max.x && Min.y < o.Max.y && o.Min.y < Max.y;
  }
  /// Larger by `by` metres on every side (smaller when negative).
  CityRect Grown(float by) const { return {{Min.x - by, Min.y - by}, {Max.x + by, Max.y + by}}; }
  /// The part shared with `o`; empty (Min not below Max) when they do not overlap.
  CityRect Intersection(const CityRect& o) const;
  bool Empty() const { return !(Min.x < Max.x && Min.y < Max.y); }
  /// Metres from `p` to the nearest point of the rectangle, 0 inside.
  float Distance(Vector2 p) const;
  static CityRect Around(Vector2 centre, Vector2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
};

/// A straight stretch of road between two junctions, or between a junction and a dead end or the edge of
/// a wrapping map (where the same road goes on from the opposite edge).
struct CityRoad {
  Vector2 Center;
  float Length = 0.0f;  ///< Metres along the road.
  float Width = 0.0f;   ///< Metres kerb to kerb.
  bool AlongX = false;  ///< Runs east-west; else north-south.
  std::string Name;     ///< Street name; empty for an unnamed road.
  int Lanes = 1;        ///< Lanes in each direction, 1..4.
  RoadSpeedClass Speed = RoadSpeedClass::Street;

  /// Kerb to kerb, end to end.
  CityRect Area() const;
  /// The west (or south) end and the east (or north) end of the centre line.
  Vector2 Start() const;
  Vector2 End() const;
  /// Metres of each lane: the width less a shoulder on each side, shared by the lanes.
  float LaneWidth() const;
};

/// A square crossing where roads meet; `Size` is the widest road through it.
struct CityJunction {
  Vector2 Center;
  float Size = 0.0f;
  CityRect Area() const { return CityRect::Around(Center, {Size, Size}); }
};

struct CityBuilding {
  Vector2 Center;
  Vector3 Size;  ///< Width (x), wall height (y) and depth (z), metres; it stands on its block's pavement.
  Color Tint;
  /// A pitched roof this many metres above the walls, its ridge along the longer side; 0 for flat.
  float Roof = 0.0f;
  /// Landmarks only ("Dalorium Museum"); shown on the map picture.
  std::string Name;
  CityRect Footprint() const { return CityRect::Around(Center, {Size.x, Size.z}); }
};

enum class CityDistrict { Centre, Residential, Industrial, Docks, Park, Countryside, Waterfront };

struct CityBlock {
  enum class Kind { Buildings, Park, Hospital, Station, Plaza };
  CityRect Area;  ///< The raised pavement, kerb to kerb.
  Kind BlockKind = Kind::Buildings;
  CityDistrict District = CityDistrict::Centre;
  std::vector<CityBuilding> Buildings;
};

/// A hospital's main building and its drop-off bay, where the patient is delivered.
struct CityHospital {
  Vector2 Center;
  Vector3 Size;
  CityRect Bay;
  std::string Name;
};

/// A fire station: the engine house with its doors towards `Apron`, where the engines stand.
struct CityStation {
  Vector2 Center;
  Vector3 Size;
  CityRect Apron;
};

/// Open water sunk into the ground: its surface `Level` metres below the ground's top, its bed `Depth`
/// metres below it.
struct CityWater {
  CityRect Area;
  float Level = -0.6f;
  float Depth = 3.0f;
  std::string Name;
};

/// A smooth rise of the ground: a cosine bell `Height` metres tall, falling to the flat ground at
/// `Radius` with no edge. Its steepest slope is Height * pi / (2 * Radius).
struct CityHill {
  Vector2 Center;
  float Radius = 0.0f;
  float Height = 0.0f;
};

/// A wall nobody drives or walks through (the edges of a bounded map, sea walls).
struct CityBarrier {
  CityRect Area;
  float Height = 3.0f;
};

/// A room a player walks into: its door on a building's front at `Door`, facing out along `Facing`
/// (degrees about the up axis, 0 = north, 90 = east), and the room itself away from the street at
/// `RoomCenter` (its floor's middle), `RoomSize` across.
struct CityInterior {
  Vector2 Door;
  float Facing = 0.0f;
  Vector3 RoomCenter;
  Vector3 RoomSize;
};

struct CityLayout {
  std::string Name;
  uint32_t Seed = 0;
  /// The junction at the map's first spawn point, metres (x, z).
  Vector2 Origin;
  /// Edge of the square map centred on the world's origin, metres.
  float GroundSize = 4496.0f;
  /// Leaving the square at one edge enters it at the opposite one.
  bool Wraps = false;
  /// Height of the blocks' pavements above the road, metres.
  float KerbHeight = 0.15f;
  std::vector<CityRoad> Roads;
  std::vector<CityJunction> Junctions;
  std::vector<CityBlock> Blocks;
  std::vector<CityHospital> Hospitals;
  std::vector<CityStation> Stations;
  std::vector<CityWater> Waters;
  std::vector<CityHill> Hills;
  std::vector<CityBarrier> Barriers;
  std::vector<CityInterior> Interiors;
  std::vector<Vector2> Lamps;
  std::vector<Vector2> Trees;

  float HalfSize() const { return GroundSize * 0.5f; }
  /// The square itself.
  CityRect Bounds() const { return {{-HalfSize(), -HalfSize()}, {HalfSize(), HalfSize()}}; }
  /// Metres from `p` to `area`, the shorter way round on a wrapping map.
  float DistanceOnMap(const CityRect& area, Vector2 p) const;
};

}  // namespace sv
