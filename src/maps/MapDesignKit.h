#pragma once
// What the two map designs share: a street plan filled superblock by superblock, the blocks between the
// streets (each with its district, or turned into water, a park, a hospital or a fire station), and the
// finishing pass that lays the streets out and puts up the buildings, lamps, trees, bridge parapets and
// quay railings. A design adds its lines and superblocks, marks its special blocks, then calls Finish.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maps/CityLayout.h"
#include "maps/MapRandom.h"
#include "maps/StreetNames.h"
#include "maps/StreetPlan.h"

namespace sv {

/// Which street a block's front faces.
enum class Side { North, South, East, West };

/// One bounding line of a superblock: where its centre lies and how wide it is.
struct Bound {
  float Coord = 0.0f;
  float Width = 0.0f;
};

/// The local streets of one superblock and the blocks between them, cell (ix, iz) from the south-west.
struct LocalGrid {
  std::vector<float> Xs;  ///< Centre lines west to east, the bounds included.
  std::vector<float> Zs;  ///< South to north.
  std::vector<int> XLines;  ///< StreetPlan indices of the interior north-south lines (one per inner Xs).
  std::vector<int> ZLines;  ///< ... of the interior east-west lines.
  int FirstCell = 0;        ///< Index of cell (0, 0) in the kit's cells.
  int CellsX() const { return static_cast<int>(Xs.size()) - 1; }
  int CellsZ() const { return static_cast<int>(Zs.size()) - 1; }
  int Cell(int ix, int iz) const { return FirstCell + iz * CellsX() + ix; }
};

struct PlannedCell {
  CityRect Area;  ///< Kerb to kerb.
  CityDistrict District = CityDistrict::Residential;
  CityBlock::Kind Kind = CityBlock::Kind::Buildings;
  bool IsWater = false;
  std::string WaterName;
  /// Put buildings on it by its district; landmarks set false and add their own to `Buildings`.
  bool FillLots = true;
  std::vector<CityBuilding> Buildings;
  float Centrality = 0.0f;
};

class MapDesignKit {
 public:
  MapDesignKit(std::string name, uint32_t seed, float mapSize, bool wraps, Vector2 origin);

  CityLayout& Layout() { return layout; }
  const CityLayout& Layout() const { return layout; }
  StreetPlan& Streets() { return streets; }
  StreetNames& Names() { return names; }
  MapRandom& Rng() { return rng; }
  PlannedCell& Cell(int index) { return cells[static_cast<size_t>(index)]; }
  const std::vector<PlannedCell>& Cells() const { return cells; }

  /// Local streets every `pitchX` / `pitchZ` metres (about; whole blocks fit) between the bounds, named
  /// from `kinds`, and their blocks of `district`.
  LocalGrid Superblock(Bound west, Bound east, Bound south, Bound north, CityDistrict district, float pitchX,
                       float pitchZ, std::span<const std::string_view> kinds, float centrality = 0.0f);
  /// A block of its own outside any superblock (a farm by a country road); returns its cell index.
  int Block(CityRect area, CityDistrict district);
  /// Gives a line the name a design wants (and keeps it from the generated ones).
  void Rename(int line, std::string_view name);

  /// The hospital on cell `index`: its bay by the street on `front`, the building behind it.
  void Hospital(int index, Side front, std::string name);
  /// The fire station on cell `index`, its doors and apron towards `front`.
  void Station(int index, Side front);
  /// A landmark: one building of `size` on cell `index`, set back from the street on `front`.
  void Landmark(int index, Side front, Vector3 size, Color tint, std::string name);

  /// Lays the streets, puts up the blocks and their buildings, water, lamps, trees, parapets and railings.
  void Finish();

 private:
  void Lamps();
  void WaterEdges();
  void ParkTrees(const CityBlock& block);

  CityLayout layout;
  StreetPlan streets;
  StreetNames names;
  MapRandom rng;
  std::vector<PlannedCell> cells;
};

}  // namespace sv
