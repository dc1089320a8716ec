// Harbourside: a 2400 m square that does not wrap. The sea fills the south; Harbour Parade runs along
// the shore with three piers reaching out from it; the town climbs north from the parade in two rows of
// superblocks, and beyond them lie hills and fields up to the cliff road. Walls close the land at the
// east, west and north edges; the sea closes the south.

#include <span>

#include "maps/LotPlanner.h"
#include "maps/MapDesignKit.h"
#include "maps/MapDesigns.h"
#include "maps/MapFeatures.h"
#include "maps/MapPlaceMaker.h"

namespace sv {

namespace {

constexpr float kSize = 2400.0f;
constexpr float kHalf = kSize * 0.5f;
constexpr float kShore = -460.0f;
constexpr float kParade = kShore + 7.0f;  // its south kerb on the water's edge
// Twice the 7 m offset in kParade: change one without the other and the south kerb leaves the
// water's edge.
constexpr float kParadeWidth = 14.0f;
// The walls stand 50 m inside the ground's edge at 1200.
constexpr float kWall = 1150.0f;
// Five north-south lines bound four columns of superblocks, and three east-west lines bound two
// rows. The loop limits, `plan` and `grids` are written out to match, so a new line here means
// changing them too.
constexpr float kXs[] = {-1000.0f, -440.0f, 120.0f, 680.0f, 1000.0f};
constexpr float kZs[] = {kParade, -40.0f, 380.0f};
constexpr float kCliffRoad = 1000.0f;
constexpr float kAvenueWidth = 15.0f;

constexpr std::string_view kTownKinds[] = {"Street", "Row", "Hill", "Lane", "Place"};
constexpr std::string_view kHomeKinds[] = {"Road", "Terrace", "Close", "Rise", "Gardens"};
constexpr std::string_view kWorkKinds[] = {"Street", "Wharf", "Yard"};

constexpr std::string_view kFixedNames[] = {"Harbour Parade", "Ferry Pier", "Chandlers Row", "Cliff Road",
                                            "Fisherman's Pier", "Market Pier"};

class Harbourside {
 public:
  // The last point is the crossing of Spyglass Avenue (x 120) and Quarry Road (z -40), where the
  // first spawn also stands.
  explicit Harbourside(uint32_t seed) : kit("Harbourside", seed, kSize, false, {120.0f, -40.0f}) {
    for (std::string_view name : kFixedNames) kit.Names().Reserve(name);
  }

  // The order matters: Superblocks fills `grids`, from which Specials and the interiors look up
  // their cells, and Places comes last because it reads the finished layout, including the station
  // that Specials adds.
  DesignedMap Build() {
    Streets();
    Superblocks();
    Specials();
    CityLayout& layout = kit.Layout();
    // The sea spans the whole width from the south edge at z -1200 to the shore at -460, so it
    // also lies under the piers.
    layout.Waters.push_back({{{-kHalf, -kHalf}, {kHalf, kShore}}, -0.8f, 6.0f, "Harbourside Sound"});
    Walls();
    kit.Finish();
    MapRandom country = kit.Rng().Fork(91);
    // The built-up rectangle, x -1012 to 1012 and z -460 to 392. The 12 m margin takes in the
    // outer half of a 15 m avenue (7.5 m) with 4.5 m to spare.
    const CityRect town{{kXs[0] - 12.0f, kShore}, {kXs[4] + 12.0f, kZs[2] + 12.0f}};
    MapFeatures::AddHills(layout, country, town, 16, 90.0f, 220.0f);
    MapFeatures::AddCountryTrees(layout, country, town, 14);
    // Row 1 keeps this interior off the station's cell, which is in row 0 of the same grid.
    MapFeatures::AddInterior(layout, BuildingOn(grids[1][1].Cell(1, 1)));
    MapFeatures::AddInterior(layout, BuildingOn(grids[1][3].Cell(0, 1)));
    return {layout, Places()};
  }

 private:
  // With `alongX` the road lies at z = `coord` and runs between two x values; without it, `coord`
  // is the x and the ends are z values.
  int Line(bool alongX, float coord, float from, float to, float width, int lanes, RoadSpeedClass speed,
           std::string name) {
    return kit.Streets().Add({alongX, coord, from, to, width, lanes, speed, std::move(name)});
  }

  void Streets() {
    Line(true, kParade, kXs[0], kXs[4], kParadeWidth, 1, RoadSpeedClass::Avenue, "Harbour Parade");
    const char* across[] = {"Quarry Road", "Upper Town Road"};
    Line(true, kZs[1], kXs[0], kXs[4], kAvenueWidth, 2, RoadSpeedClass::Avenue, across[0]);
    Line(true, kZs[2], kXs[0], kXs[4], kAvenueWidth, 2, RoadSpeedClass::Avenue, across[1]);
    const char* up[] = {"Westgate", "Lantern Street", "Spyglass Avenue", "Customs Street", "Eastgate"};
    for (int k = 0; k < 5; ++k) {
      kit.Names().Reserve(up[k]);
      // The outer two and the middle three climb on past the town to the cliff road.
      Line(false, kXs[k], kParade, kZs[2], kAvenueWidth, 2, RoadSpeedClass::Avenue, up[k]);
      // From z 380 to 1000 the road narrows from 15 m to 9 m and drops to one lane, but keeps its
      // name.
      Line(false, kXs[k], kZs[2], kCliffRoad, 9.0f, 1, RoadSpeedClass::Street, up[k]);
    }
    for (const char* name : across) kit.Names().Reserve(name);
    Line(true, kCliffRoad, kXs[0], kXs[4], 9.0f, 1, RoadSpeedClass::Street, "Cliff Road");
    // Each pier meets the parade between two avenues, not at a crossing, and ends at z -660, 200 m
    // out from the shore.
    const std::pair<float, const char*> piers[] = {{-673.0f, "Fisherman's Pier"}, {400.0f, "Ferry Pier"},
                                                   {840.0f, "Market Pier"}};
    for (auto [x, name] : piers) Line(false, x, -660.0f, kParade, 10.0f, 1, RoadSpeedClass::Lane, name);
  }

  void Superblocks() {
    using D = CityDistrict;
    // Rows go from south to north and columns from west to east: plan[1][1] is the centre block
    // between x -440 and 120, z -40 and 380.
    const D plan[2][4] = {{D::Docks, D::Waterfront, D::Waterfront, D::Industrial},
                          {D::Residential, D::Centre, D::Centre, D::Residential}};
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 4; ++i) {
        const Bound west{kXs[i], kAvenueWidth}, east{kXs[i + 1], kAvenueWidth};
        // Only the southern row borders the 14 m parade; the other bounds are 15 m avenues.
        const Bound south{kZs[j], j == 0 ? kParadeWidth : kAvenueWidth}, north{kZs[j + 1], kAvenueWidth};
        const D d = plan[j][i];
        const bool homes = d == D::Residential;
        // The centre asks for the tightest spacing, 84 by 80, homes for the widest, 115 by 110,
        // and the rest for 100 by 95.
        const float px = d == D::Centre ? 84.0f : homes ? 115.0f : 100.0f;
        const float pz = d == D::Centre ? 80.0f : homes ? 110.0f : 95.0f;
        const std::span<const std::string_view> kinds = homes                                         ? std::span<const std::string_view>(kHomeKinds)
                                                       : (d == D::Docks || d == D::Industrial) ? std::span<const std::string_view>(kWorkKinds)
                                                                                               : std::span<const std::string_view>(kTownKinds);
        grids[j][i] = kit.Superblock(west, east, south, north, d, px, pz, kinds, d == D::Centre ? 0.55f : 0.0f);
      }
    }
  }

  void Specials() {
    const LocalGrid& centre = grids[1][2];
    kit.Hospital(centre.Cell(0, 0), Side::West, "Harbourside Infirmary");
    const LocalGrid& west = grids[1][1];
    // The last column is worked out from the grid's own count, so it stays right if the spacing in
    // Superblocks changes.
    kit.Station(west.Cell(west.CellsX() - 1, 0), Side::South);
    kit.Rename(grids[0][1].XLines[0], "Chandlers Row");
    kit.Landmark(grids[0][2].Cell(1, 0), Side::South, {40.0f, 12.0f, 26.0f}, {0.90f, 0.88f, 0.80f, 1.0f},
                 "Harbour Master's Office");
  }

  void Walls() {
    CityLayout& layout = kit.Layout();
    layout.Barriers.push_back({{{-kWall - 4.0f, kShore}, {-kWall, kWall}}, 6.0f});
    layout.Barriers.push_back({{{kWall, kShore}, {kWall + 4.0f, kWall}}, 6.0f});
    // Runs from x -1154 to 1154, across the ends of both side walls, so the corners have no gap.
    layout.Barriers.push_back({{{-kWall - 4.0f, kWall}, {kWall + 4.0f, kWall + 4.0f}}, 6.0f});
  }

  // Finds the cell's block by an exact match of centres, so the block must cover the same
  // rectangle as the cell. A cell without buildings falls back to the first building of the first
  // block, which must therefore exist.
  CityBuilding BuildingOn(int cell) const {
    const CityRect area = kit.Cells()[static_cast<size_t>(cell)].Area;
    for (const CityBlock& b : kit.Layout().Blocks)
      if (b.Area.Center() == area.Center() && !b.Buildings.empty()) return b.Buildings.front();
    return kit.Layout().Blocks.front().Buildings.front();
  }

  MapPlaces Places() {
    const CityLayout& layout = kit.Layout();
    MapPlaces places;
    MapPlaceMaker make(layout, places);
    make.Spawn({120.0f, 0.5f, -40.0f}, 90.0f);
    // Relies on Specials having added a station. The `y` of a ground point is the world's z.
    const CityStation& station = layout.Stations.front();
    make.Spawn({station.Apron.Center().x, 0.5f, station.Apron.Center().y}, 180.0f);
    make.Buildings();

    make.BuildingFire("Harbour Parade", "Harbour Parade", {-200.0f, -420.0f});
    make.VehicleFire("Ferry Pier", "Ferry Pier", {400.0f, -600.0f});
    make.BuildingFire("Chandlers Row", "Chandlers Row", {-300.0f, -250.0f});
    make.VehicleFire("Cliff Road", "Cliff Road", {-700.0f, kCliffRoad});

    // Kerbsides that face an avenue, pooled from three districts; the accident and double sites
    // below both choose from this list.
    const std::vector<Kerbside> avenues = [&] {
      std::vector<Kerbside> out;
      for (CityDistrict d : {CityDistrict::Centre, CityDistrict::Residential, CityDistrict::Waterfront})
        for (const Kerbside& k : make.Beside(d, 50.0f))
          if (k.Road->Speed == RoadSpeedClass::Avenue) out.push_back(k);
      return out;
    }();
    for (const Kerbside& k : MapFeatures::Spread(avenues, 2, {600.0f, 300.0f})) make.Site("accident", k, 0.3f);
    for (const Kerbside& k : MapFeatures::Spread(make.Beside(CityDistrict::Residential, 60.0f), 2, {-800.0f, 200.0f}))
      make.Site("sick", k, 0.1f);
    // Beside takes one district at a time, so the docks and the industrial quarter are joined by
    // hand before two crime sites are chosen from both.
    std::vector<Kerbside> rough = make.Beside(CityDistrict::Docks, 50.0f);
    for (const Kerbside& k : make.Beside(CityDistrict::Industrial, 50.0f)) rough.push_back(k);
    for (const Kerbside& k : MapFeatures::Spread(rough, 2, {-800.0f, -300.0f})) make.Site("crime", k, -0.2f);
    for (const Kerbside& k : MapFeatures::Spread(make.Beside(CityDistrict::Centre, 50.0f), 2, {300.0f, 200.0f}))
      make.Site("fire", k, 0.2f);
    make.IndoorSite("indoors", 0);
    make.IndoorSite("indoorsfire", 1);
    const std::vector<Kerbside> doubles = MapFeatures::Spread(avenues, 4, {-600.0f, 300.0f});
    // Takes every other one of up to four kerbsides, so at most two sites, at indices 0 and 2.
    // Testing against the size lets a shorter list give fewer sites, or none.
    for (size_t i = 0; i < doubles.size(); i += 2) make.Site("double", doubles[i], -0.25f, 2);
    for (const Kerbside& k : MapFeatures::Spread(make.Beside(CityDistrict::Residential, 95.0f), 2, {800.0f, 300.0f}))
      make.Trapped(k, 0.2f);
    return places;
  }

  MapDesignKit kit;
  // Indexed [row][column] like `plan`, and not filled until Superblocks has run.
  LocalGrid grids[2][4];
};

}  // namespace

DesignedMap DesignHarbourside(uint32_t seed) { return Harbourside(seed).Build(); }

}  // namespace sv
