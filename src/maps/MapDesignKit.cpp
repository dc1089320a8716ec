/*
 * Turns calls that describe a city (street grids, single blocks, hospitals, stations, landmarks)
 * into a finished layout. Planning gathers streets and cells, and later calls address a cell by
 * its index; hospitals and stations go straight into the layout and mark their cell as taken.
 * Finish() then lays the streets, fills the cells, and adds lamps and water barriers, which need
 * roads and blocks in place. It appends without clearing, so it should run once, after the
 * planning. Street names and random placement both derive from the map's seed.
 */
#include "maps/MapDesignKit.h"

#include <algorithm>
#include <cmath>

#include "maps/LotPlanner.h"

namespace sv {

namespace {

// Thickness of walls and railings; roads crossing water also widen their gap in the railings by
// this much on both sides.
constexpr float kParapet = 0.4f;
constexpr float kParapetHeight = 1.1f;
// Largest gap at which a road still counts as lying against the water.
constexpr float kTouching = 0.3f;

/// The part of `area` between `d0` and `d1` metres in from its `front` edge, `width` across, centred.
CityRect Slab(const CityRect& a, Side front, float d0, float d1, float width) {
  // North is the Max.y side and East the Max.x side. For an area from (0, 0) to (40, 60) with a
  // north front, d0 = 8, d1 = 20 and width 30 give x 5 to 35 and y 40 to 52. Nothing is clipped,
  // so callers must keep d0 below d1 and the slab within the area.
  const Vector2 c = a.Center();
  switch (front) {
    case Side::North: return {{c.x - width * 0.5f, a.Max.y - d1}, {c.x + width * 0.5f, a.Max.y - d0}};
    case Side::South: return {{c.x - width * 0.5f, a.Min.y + d0}, {c.x + width * 0.5f, a.Min.y + d1}};
    case Side::East: return {{a.Max.x - d1, c.y - width * 0.5f}, {a.Max.x - d0, c.y + width * 0.5f}};
    case Side::West: return {{a.Min.x + d0, c.y - width * 0.5f}, {a.Min.x + d1, c.y + width * 0.5f}};
  }
  return a;
}

float Depth(const CityRect& a, Side front) {
  return front == Side::North || front == Side::South ? a.Size().y : a.Size().x;
}
float Across(const CityRect& a, Side front) {
  return front == Side::North || front == Side::South ? a.Size().x : a.Size().y;
}

// Rounds the number of steps and stretches the pitch to fit, so both ends are hit: 0 to 100 at a
// pitch of 30 gives 3 steps of 33.3, and 0 to 110 gives 4 of 27.5. There is at least one step, so
// the result has two or more lines.
std::vector<float> Even(float from, float to, float pitch) {
  const int n = std::max(1, static_cast<int>(std::lround((to - from) / pitch)));
  std::vector<float> out;
  for (int i = 0; i <= n; ++i) out.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(n));
  return out;
}

/// `span` (lo..hi) with the parts covered by `cuts` taken out.
std::vector<std::pair<float, float>> Without(float lo, float hi, std::vector<std::pair<float, float>> cuts) {
  // Sorting lets one sweep merge overlapping cuts. For 0 to 100 with cuts 40 to 50, 45 to 60 and
  // 99.8 to 110, it leaves 0 to 40 and 60 to 99.8.
  std::sort(cuts.begin(), cuts.end());
  std::vector<std::pair<float, float>> out;
  float at = lo;
  for (auto [a, b] : cuts) {
    if (b <= at) continue;
    if (a > at) out.push_back({at, std::min(a, hi)});
    at = std::max(at, b);
    if (at >= hi) break;
  }
  if (at < hi) out.push_back({at, hi});
  // Scraps under half a metre are dropped.
  out.erase(std::remove_if(out.begin(), out.end(), [](auto s) { return s.second - s.first < 0.5f; }), out.end());
  return out;
}

}  // namespace

MapDesignKit::MapDesignKit(std::string name, uint32_t seed, float mapSize, bool wraps, Vector2 origin)
    : names(seed * 31u + 7u), rng(seed) {
  // The name generator has its own seed, computed in unsigned arithmetic that may wrap, so drawing
  // a street name takes nothing from the placement generator.
  layout.Name = std::move(name);
  layout.Seed = seed;
  layout.GroundSize = mapSize;
  layout.Wraps = wraps;
  layout.Origin = origin;
  layout.KerbHeight = 0.15f;
}

LocalGrid MapDesignKit::Superblock(Bound west, Bound east, Bound south, Bound north, CityDistrict district,
                                   float pitchX, float pitchZ, std::span<const std::string_view> kinds,
                                   float centrality) {
  LocalGrid grid;
  grid.Xs = Even(west.Coord, east.Coord, pitchX);
  grid.Zs = Even(south.Coord, north.Coord, pitchZ);
  const bool homes = district == CityDistrict::Residential;
  const float width = homes ? 9.0f : 10.0f;
  const RoadSpeedClass speed = homes ? RoadSpeedClass::Lane : RoadSpeedClass::Street;
  // The first and last lines are the bounding streets, which the caller supplies; streets are
  // added just for the lines between them. Names are drawn for the x lines first, so swapping the
  // loops would rename the streets.
  for (size_t i = 1; i + 1 < grid.Xs.size(); ++i)
    grid.XLines.push_back(
        streets.Add({false, grid.Xs[i], south.Coord, north.Coord, width, 1, speed, names.Next(kinds)}));
  for (size_t i = 1; i + 1 < grid.Zs.size(); ++i)
    grid.ZLines.push_back(
        streets.Add({true, grid.Zs[i], west.Coord, east.Coord, width, 1, speed, names.Next(kinds)}));
  // Distance from a line's centre to its kerb, so that cells end where the streets begin. With a
  // west bound 20 m wide at 0, the next line at 100 and 9 m lanes, the first cell runs from 10 to
  // 95.5.
  auto half = [&](const std::vector<float>& lines, size_t i, Bound lo, Bound hi) {
    if (i == 0) return lo.Width * 0.5f;
    if (i + 1 == lines.size()) return hi.Width * 0.5f;
    return width * 0.5f;
  };
  // Cells follow row by row with x running fastest: with 4 x lines, hence 3 columns, the cell at
  // ix 2 and iz 1 is FirstCell + 1 * 3 + 2.
  grid.FirstCell = static_cast<int>(cells.size());
  for (size_t iz = 0; iz + 1 < grid.Zs.size(); ++iz) {
    for (size_t ix = 0; ix + 1 < grid.Xs.size(); ++ix) {
      PlannedCell cell;
      cell.Area = {{grid.Xs[ix] + half(grid.Xs, ix, west, east), grid.Zs[iz] + half(grid.Zs, iz, south, north)},
                   {grid.Xs[ix + 1] - half(grid.Xs, ix + 1, west, east),
                    grid.Zs[iz + 1] - half(grid.Zs, iz + 1, south, north)}};
      cell.District = district;
      cell.Kind = district == CityDistrict::Park ? CityBlock::Kind::Park : CityBlock::Kind::Buildings;
      cell.Centrality = centrality;
      cells.push_back(std::move(cell));
    }
  }
  return grid;
}

// The returned index is what Hospital(), Station() and Landmark() take.
int MapDesignKit::Block(CityRect area, CityDistrict district) {
  PlannedCell cell;
  cell.Area = area;
  cell.District = district;
  cells.push_back(std::move(cell));
  return static_cast<int>(cells.size()) - 1;
}

void MapDesignKit::Rename(int line, std::string_view name) {
  names.Reserve(name);
  streets.Line(line).Name = std::string(name);
}

void MapDesignKit::Hospital(int index, Side front, std::string name) {
  PlannedCell& cell = Cell(index);
  const CityRect a = cell.Area;
  CityHospital h;
  h.Bay = Slab(a, front, LotPlanner::kPavement, LotPlanner::kPavement + 16.0f, 20.0f);
  // The body starts 23 m in and is at most 44 m deep, leaving a pavement's depth free behind it.
  // The cell must be deeper than 23 m plus that pavement, or the slab turns inside out.
  const float back = std::min(Depth(a, front) - LotPlanner::kPavement, 23.0f + 44.0f);
  const CityRect body = Slab(a, front, 23.0f, back, std::min(Across(a, front) - 8.0f, 32.0f));
  h.Center = body.Center();
  h.Size = {body.Size().x, LotPlanner::StoreysHigh(4), body.Size().y};
  h.Name = std::move(name);
  layout.Hospitals.push_back(h);
  cell.Kind = CityBlock::Kind::Hospital;
  cell.FillLots = false;
}

void MapDesignKit::Station(int index, Side front) {
  PlannedCell& cell = Cell(index);
  const CityRect a = cell.Area;
  // Leaves 4 m free at either side, up to a width of 30 m: a cell 34 m across gets a house of 26 m
  // and an apron of 20 m. The house ends 36 m in, so the cell must be at least that deep.
  const float across = std::min(Across(a, front) - 8.0f, 30.0f);
  CityStation s;
  s.Apron = Slab(a, front, LotPlanner::kPavement, 14.0f, across - 6.0f);
  const CityRect house = Slab(a, front, 14.0f, 14.0f + 22.0f, across);
  s.Center = house.Center();
  s.Size = {house.Size().x, 9.0f, house.Size().y};
  layout.Stations.push_back(s);
  cell.Kind = CityBlock::Kind::Station;
  cell.FillLots = false;
}

void MapDesignKit::Landmark(int index, Side front, Vector3 size, Color tint, std::string name) {
  PlannedCell& cell = Cell(index);
  const bool northSouth = front == Side::North || front == Side::South;
  // The size is given in world axes, so the front decides which one is depth. A size of 40 by 20
  // (x by z) facing east is 40 deep and 20 across, and the slab comes out as 40 by 20 again.
  const float depth = northSouth ? size.z : size.x;
  const CityRect f = Slab(cell.Area, front, 8.0f, 8.0f + depth, northSouth ? size.x : size.z);
  CityBuilding b;
  b.Center = f.Center();
  b.Size = {f.Size().x, size.y, f.Size().y};
  b.Tint = tint;
  b.Name = std::move(name);
  cell.Buildings.push_back(b);
  // Keeps Finish() from adding planned lots around the landmark.
  cell.FillLots = false;
}

void MapDesignKit::Finish() {
  // Comes first because Lamps() and WaterEdges() read the layout's roads and junctions.
  streets.Lay(layout);
  for (size_t i = 0; i < cells.size(); ++i) {
    PlannedCell& cell = cells[i];
    if (cell.Area.Empty()) continue;
    if (cell.IsWater) {
      layout.Waters.push_back({cell.Area, -0.6f, 3.0f, cell.WaterName});
      continue;
    }
    // Keyed by the cell's index, which counts skipped cells too. Buildings draw from this
    // generator before garden trees, so changing that order changes the city.
    MapRandom cellRng = rng.Fork(i);
    CityBlock block{cell.Area, cell.Kind, cell.District, cell.Buildings};
    if (cell.FillLots && cell.Kind == CityBlock::Kind::Buildings) {
      for (CityBuilding& b : LotPlanner::Fill(cellRng, cell.Area, cell.District, cell.Centrality))
        block.Buildings.push_back(b);
      if (cell.District == CityDistrict::Residential)
        for (Vector2 t : LotPlanner::GardenTrees(cellRng, cell.Area)) layout.Trees.push_back(t);
    }
    // Runs before the block is appended, since ParkTrees() takes the block count as this park's
    // key.
    if (cell.Kind == CityBlock::Kind::Park) ParkTrees(block);
    layout.Blocks.push_back(std::move(block));
  }
  Lamps();
  WaterEdges();
}

void MapDesignKit::ParkTrees(const CityBlock& block) {
  // The offset keeps the keys of parks apart from the cell indexes used in Finish(). Waters are
  // looked up in the layout as it stands, so a water cell must be planned before the park whose
  // trees should avoid it.
  MapRandom trees = rng.Fork(layout.Blocks.size() + 100000);
  const CityRect inner = block.Area.Grown(-6.0f);
  for (float x = inner.Min.x; x < inner.Max.x; x += 16.0f) {
    for (float z = inner.Min.y; z < inner.Max.y; z += 16.0f) {
      if (!trees.Chance(0.55f)) continue;
      // The braces fix the order of the draws, x before z. They happen before the water test, so a
      // wet spot uses up as many numbers as a dry one. The shift can carry a point out of the
      // inset area, hence the Contains test below.
      const Vector2 p{x + trees.Range(-3.0f, 3.0f), z + trees.Range(-3.0f, 3.0f)};
      bool wet = false;
      for (const CityWater& w : layout.Waters) wet |= w.Area.Grown(4.0f).Contains(p);
      if (!wet && inner.Contains(p)) layout.Trees.push_back(p);
    }
  }
}

void MapDesignKit::Lamps() {
  // Water cells and carriageways belong to no block, so lamps that would fall there are dropped.
  auto blockAt = [&](Vector2 p) -> const CityBlock* {
    for (const CityBlock& b : layout.Blocks)
      if (b.Area.Contains(p)) return &b;
    return nullptr;
  };
  auto clearOfEntrances = [&](Vector2 p) {
    for (const CityHospital& h : layout.Hospitals)
      if (h.Bay.Grown(5.0f).Contains(p)) return false;
    for (const CityStation& s : layout.Stations)
      if (s.Apron.Grown(5.0f).Contains(p)) return false;
    return true;
  };
  for (const CityRoad& road : layout.Roads) {
    const bool avenue = road.Speed == RoadSpeedClass::Avenue;
    const float spacing = avenue ? 60.0f : 45.0f;
    // Rounds down, so a road shorter than one spacing gets no lamps. A 200 m street at 45 m gets
    // four, at -77.5, -32.5, 12.5 and 57.5 from its centre, with the spare 20 m left at the far
    // end.
    const int count = static_cast<int>(road.Length / spacing);
    for (int i = 0; i < count; ++i) {
      const float along = -road.Length * 0.5f + spacing * (static_cast<float>(i) + 0.5f);
      for (float side : {-1.0f, 1.0f}) {
        // Avenues light one side at a time, alternating.
        if (avenue && (i % 2 == 0) != (side > 0.0f)) continue;
        // 0.8 m beyond the kerb: a 10 m road has its lamps 5.8 m from the centre line.
        const float out = road.Width * 0.5f + 0.8f;
        const Vector2 p = road.AlongX ? Vector2{road.Center.x + along, road.Center.y + side * out}
                                      : Vector2{road.Center.x + side * out, road.Center.y + along};
        const CityBlock* block = blockAt(p);
        if (!block || !clearOfEntrances(p)) continue;
        const CityDistrict d = block->District;
        // The district is that of the block on the lamp's own side, so a street between two
        // districts may be lit on one side alone.
        const bool lit = avenue || d == CityDistrict::Centre || d == CityDistrict::Waterfront || d == CityDistrict::Docks;
        if (lit) layout.Lamps.push_back(p);
      }
    }
  }
}

void MapDesignKit::WaterEdges() {
  auto junctionAt = [&](Vector2 p) {
    for (const CityJunction& j : layout.Junctions)
      if (j.Area().Grown(0.05f).Contains(p)) return true;
    return false;
  };
  for (const CityWater& water : layout.Waters) {
    const CityRect w = water.Area;
    // Parapets along both sides of every road over the water, and a wall where a road ends over it.
    std::vector<std::pair<float, float>> crossX, crossZ;  // road spans along the water's x and z edges
    for (const CityRoad& road : layout.Roads) {
      const CityRect a = road.Area();
      // Lengthened by 9 m at both ends, so the parapets continue past the road's own ends where
      // there is water.
      const CityRect reach = road.AlongX ? CityRect{{a.Min.x - 9.0f, a.Min.y}, {a.Max.x + 9.0f, a.Max.y}}
                                         : CityRect{{a.Min.x, a.Min.y - 9.0f}, {a.Max.x, a.Max.y + 9.0f}};
      const CityRect over = reach.Intersection(w);
      if (!over.Empty()) {
        if (road.AlongX) {
          layout.Barriers.push_back({{{over.Min.x, a.Max.y}, {over.Max.x, a.Max.y + kParapet}}, kParapetHeight});
          layout.Barriers.push_back({{{over.Min.x, a.Min.y - kParapet}, {over.Max.x, a.Min.y}}, kParapetHeight});
          // A road along x crosses the water's edges that run along z, so its z span, parapets
          // included, becomes a gap there: a 10 m road centred on 100 cuts 94.6 to 105.4.
          crossZ.push_back({a.Min.y - kParapet, a.Max.y + kParapet});
        } else {
          layout.Barriers.push_back({{{a.Max.x, over.Min.y}, {a.Max.x + kParapet, over.Max.y}}, kParapetHeight});
          layout.Barriers.push_back({{{a.Min.x - kParapet, over.Min.y}, {a.Min.x, over.Max.y}}, kParapetHeight});
          crossX.push_back({a.Min.x - kParapet, a.Max.x + kParapet});
        }
      }
      for (bool atEnd : {false, true}) {
        const Vector2 end = atEnd ? road.End() : road.Start();
        // An end at a junction stays open, because the street goes on there.
        if (!w.Grown(kTouching).Contains(end) || junctionAt(end)) continue;
        // The wall stands beyond the end, which is towards smaller coordinates at the start of the
        // road; the min and max below keep its corners in order.
        const float s = atEnd ? 1.0f : -1.0f;
        const CityRect wall =
            road.AlongX ? CityRect{{std::min(end.x, end.x + s * kParapet), a.Min.y - kParapet},
                                   {std::max(end.x, end.x + s * kParapet), a.Max.y + kParapet}}
                        : CityRect{{a.Min.x - kParapet, std::min(end.y, end.y + s * kParapet)},
                                   {a.Max.x + kParapet, std::max(end.y, end.y + s * kParapet)}};
        layout.Barriers.push_back({wall, kParapetHeight});
      }
    }
    // Railings along the water's edges wherever a road runs beside them, broken where roads cross.
    auto edgeRuns = [&](bool alongX, float edge, bool waterAbove) {
      std::vector<std::pair<float, float>> beside;
      for (const CityRoad& road : layout.Roads) {
        if (road.AlongX != alongX) continue;
        const CityRect a = road.Area();
        // The side of the road that faces the water. waterAbove means the water lies at larger
        // coordinates than this edge.
        const float kerb = alongX ? (waterAbove ? a.Max.y : a.Min.y) : (waterAbove ? a.Max.x : a.Min.x);
        if (std::fabs(kerb - edge) > kTouching) continue;
        // Clipped to the water's own extent, as the road may run on past it.
        const float lo = alongX ? std::max(a.Min.x, w.Min.x) : std::max(a.Min.y, w.Min.y);
        const float hi = alongX ? std::min(a.Max.x, w.Max.x) : std::min(a.Max.y, w.Max.y);
        if (hi > lo) beside.push_back({lo, hi});
      }
      for (auto [lo, hi] : beside) {
        for (auto [a, b] : Without(lo, hi, alongX ? crossX : crossZ)) {
          // The railing stands on the water's side of the edge, off the road: with water from 50
          // to 80 it covers 50 to 50.4 at one edge and 79.6 to 80 at the other.
          const float inner = waterAbove ? edge : edge - kParapet;
          const CityRect rail = alongX ? CityRect{{a, inner}, {b, inner + kParapet}}
                                       : CityRect{{inner, a}, {inner + kParapet, b}};
          layout.Barriers.push_back({rail, kParapetHeight});
        }
      }
    };
    // These come after the loop over the roads, because the gaps are cut from the finished crossX
    // and crossZ lists.
    edgeRuns(true, w.Min.y, true);
    edgeRuns(true, w.Max.y, false);
    edgeRuns(false, w.Min.x, true);
    edgeRuns(false, w.Max.x, false);
  }
}

}  // namespace sv
