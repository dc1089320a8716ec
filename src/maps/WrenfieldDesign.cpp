// Wrenfield: a 4496 m square that wraps. Avenues every 585 m make a grid of superblocks inside the ring
// at 1760 m; each superblock has its own local streets, so neighbouring districts meet in staggered
// T-junctions. The river runs north to south through the whole square (and on over the seam) between
// two quays; every avenue crosses it on a bridge. Outside the ring lies farmland with hills, whose roads
// leave at one edge and come back at the other.

#include <cmath>

#include <span>

#include "maps/LotPlanner.h"
#include "maps/MapDesignKit.h"
#include "maps/MapDesigns.h"
#include "maps/MapFeatures.h"
#include "maps/MapPlaceMaker.h"

namespace sv {

namespace {

constexpr float kSize = 4496.0f;
constexpr float kHalf = kSize * 0.5f;
constexpr float kRing = 1760.0f;
// Shared by both axes and ascending: superblock i lies between entries i and i + 1, so seven lines
// bound six blocks. The gaps are 585 m, except 590 m next to the ring at either end.
constexpr float kAvenues[] = {-1760.0f, -1170.0f, -585.0f, 0.0f, 585.0f, 1170.0f, 1760.0f};
constexpr float kAvenueWidth = 17.0f;
constexpr float kCountryWidth = 9.0f;
// The river and the quay streets on its banks.
constexpr float kRiverWest = 840.0f, kRiverEast = 910.0f;
// Each quay street is 10 m wide and reaches exactly to the water: 835 + 5 = 840 in the west, 915 -
// 5 = 910 in the east. Move a bank and its quay together.
constexpr float kWestQuay = 835.0f, kEastQuay = 915.0f;
constexpr float kBeltLane = 2000.0f;

enum class Use { Centre, Residential, Industrial, Docks, Waterfront, Park };

// Superblock districts, [z index][x index] from the south-west; the river column's west half is listed
// at x index 4 and its east half at 5, the column beyond the river at 6.
constexpr Use kPlan[6][7] = {
    {Use::Industrial, Use::Residential, Use::Residential, Use::Residential, Use::Docks, Use::Industrial, Use::Industrial},
    {Use::Residential, Use::Park, Use::Residential, Use::Residential, Use::Docks, Use::Residential, Use::Industrial},
    {Use::Residential, Use::Residential, Use::Centre, Use::Centre, Use::Docks, Use::Residential, Use::Industrial},
    {Use::Residential, Use::Residential, Use::Centre, Use::Centre, Use::Waterfront, Use::Residential, Use::Residential},
    {Use::Residential, Use::Residential, Use::Park, Use::Residential, Use::Waterfront, Use::Residential, Use::Residential},
    {Use::Residential, Use::Residential, Use::Residential, Use::Residential, Use::Waterfront, Use::Residential, Use::Residential},
};

constexpr std::string_view kCentreKinds[] = {"Street", "Place", "Row"};
constexpr std::string_view kHomeKinds[] = {"Road", "Lane", "Grove", "Close", "Crescent", "Drive", "Gardens", "Terrace"};
constexpr std::string_view kWorkKinds[] = {"Street", "Road", "Way", "Wharf"};
constexpr std::string_view kParkKinds[] = {"Walk", "Drive"};

// The streets the fire calls name, and the ones the landmarks stand on.
constexpr std::string_view kFixedNames[] = {
    "Westhill Road", "Downtown Bay", "Museum Row",   "Holsten Road", "Kesslington Lane", "Wellington Way",
    "Callo Close",   "Meville Moor", "Rosebank Road", "Catsburg Close", "Raffles Road"};

CityDistrict DistrictOf(Use use) {
  switch (use) {
    case Use::Centre: return CityDistrict::Centre;
    case Use::Residential: return CityDistrict::Residential;
    case Use::Industrial: return CityDistrict::Industrial;
    case Use::Docks: return CityDistrict::Docks;
    case Use::Waterfront: return CityDistrict::Waterfront;
    case Use::Park: return CityDistrict::Park;
  }
  return CityDistrict::Residential;
}

// Builds the whole map in stages on one kit, which holds the streets, cells, names, generator and
// layout. The stages pass results on through members: Superblocks fills grids, Specials and
// Country note cell indices, and Places turns those into positions.
class Wrenfield {
 public:
  explicit Wrenfield(uint32_t seed) : kit("Wrenfield", seed, kSize, true, {0.0f, 0.0f}) {
    // Done before a street is named, so no generated street can take a name that Specials gives
    // out later.
    for (std::string_view name : kFixedNames) kit.Names().Reserve(name);
  }

  // The order matters: Specials picks from the grids that Superblocks fills, the water goes in
  // before Finish, and Interiors and Places read the layout's blocks and stations after it.
  DesignedMap Build() {
    Arterials();
    Country();
    Superblocks();
    Specials();
    CityLayout& layout = kit.Layout();
    // The river's rectangle runs from edge to edge in z, -2248 to 2248, so its ends meet over the
    // seam.
    layout.Waters.push_back({{{kRiverWest, -kHalf}, {kRiverEast, kHalf}}, -0.6f, 3.0f, "River Wren"});
    kit.Finish();
    MapRandom country = kit.Rng().Fork(77);
    // The ring avenue's outer half is 8.5 m, so 12 m past its centre line leaves 3.5 m of margin
    // outside the kerb.
    const CityRect town{{-kRing - 12.0f, -kRing - 12.0f}, {kRing + 12.0f, kRing + 12.0f}};
    // Two hills astride the seam, so the country goes on over it, and more at random.
    MapFeatures::TryHill(layout, {{kHalf, -600.0f}, 180.0f, 11.0f}, town);
    MapFeatures::TryHill(layout, {{600.0f, kHalf}, 170.0f, 10.0f}, town);
    MapFeatures::AddHills(layout, country, town, 48, 90.0f, 240.0f);
    MapFeatures::AddCountryTrees(layout, country, town, 45);
    Interiors();
    return {layout, Places()};
  }

 private:
  // coord is the z of an east-west line or the x of a north-south one, and from must be less than
  // to. The callers here drop the returned index.
  int Line(bool alongX, float coord, float from, float to, float width, int lanes, RoadSpeedClass speed,
           std::string name) {
    return kit.Streets().Add({alongX, coord, from, to, width, lanes, speed, std::move(name)});
  }

  void Arterials() {
    const char* northSouth[] = {"West Ring", "Harrow Avenue", "Queens Avenue", "Wellington Way",
                                "Brook Avenue", "Station Avenue", "East Ring"};
    const char* eastWest[] = {"South Ring", "Ferry Avenue", "Market Avenue", "Raffles Road",
                              "Cathedral Avenue", "Albion Avenue", "North Ring"};
    // k pairs a name with its coordinate: k = 3 lays Wellington Way on x = 0 and Raffles Road on z
    // = 0, which cross at the first spawn point. Those two are also in kFixedNames, and reserving
    // a name twice does no harm.
    for (int k = 0; k < 7; ++k) {
      kit.Names().Reserve(northSouth[k]);
      kit.Names().Reserve(eastWest[k]);
      Line(false, kAvenues[k], -kRing, kRing, kAvenueWidth, 2, RoadSpeedClass::Avenue, northSouth[k]);
      Line(true, kAvenues[k], -kRing, kRing, kAvenueWidth, 2, RoadSpeedClass::Avenue, eastWest[k]);
    }
    for (auto [x, name] : {std::pair{kWestQuay, "West Quay"}, std::pair{kEastQuay, "East Quay"}}) {
      kit.Names().Reserve(name);
      Line(false, x, -kRing, kRing, 10.0f, 1, RoadSpeedClass::Street, name);
    }
  }

  /// Roads out of the ring to the edge (coming back in at the opposite one), and the belt's lanes.
  void Country() {
    const std::pair<float, const char*> northSouth[] = {
        {-1170.0f, "Fenwick Road"}, {0.0f, "Wren Valley Road"}, {1170.0f, "Copse Road"}};
    const std::pair<float, const char*> eastWest[] = {
        {-1170.0f, "Ferry Road"}, {0.0f, "Marsh Road"}, {1170.0f, "Orchard Road"}};
    for (int k = 0; k < 3; ++k) {
      for (bool alongX : {false, true}) {
        auto [c, name] = alongX ? eastWest[k] : northSouth[k];
        kit.Names().Reserve(name);
        // Each road is two lines under one name, 1760 to 2248 and -2248 to -1760, which join over
        // the seam. The coordinates -1170, 0 and 1170 are avenue coordinates too, so a road leaves
        // the ring at the junction where an avenue ends.
        Line(alongX, c, kRing, kHalf, kCountryWidth, 1, RoadSpeedClass::Street, name);
        Line(alongX, c, -kHalf, -kRing, kCountryWidth, 1, RoadSpeedClass::Street, name);
      }
    }
    Line(true, kBeltLane, -kHalf, kHalf, kCountryWidth, 1, RoadSpeedClass::Street, "Meville Moor");
    Line(true, -kBeltLane, -kHalf, kHalf, kCountryWidth, 1, RoadSpeedClass::Street, "Sandpit Lane");
    Line(false, kBeltLane, -kHalf, kHalf, kCountryWidth, 1, RoadSpeedClass::Street, "Kiln Lane");
    Line(false, -kBeltLane, -kHalf, kHalf, kCountryWidth, 1, RoadSpeedClass::Street, "Ridgeway");
    // Meville Moor is not in this list because kFixedNames reserves it.
    for (const char* name : {"Sandpit Lane", "Kiln Lane", "Ridgeway"}) kit.Names().Reserve(name);
    // Farms along the belt's roads; one of them on the moor.
    const CityRect farms[] = {{{-620.0f, kBeltLane + 4.5f}, {-500.0f, kBeltLane + 84.5f}},
                              {{310.0f, -kBeltLane - 84.5f}, {430.0f, -kBeltLane - 4.5f}},
                              {{kBeltLane + 4.5f, 420.0f}, {kBeltLane + 84.5f, 540.0f}},
                              {{-kBeltLane - 84.5f, -720.0f}, {-kBeltLane - 4.5f, -600.0f}},
                              {{1350.0f, kBeltLane + 4.5f}, {1470.0f, kBeltLane + 84.5f}},
                              {{kBeltLane + 4.5f, -1500.0f}, {kBeltLane + 84.5f, -1380.0f}}};
    // Each rectangle starts 4.5 m from the lane's centre line, half of kCountryWidth, so it begins
    // at the road's edge and runs 80 m back. Places sends the Meville Moor fire to farmCells[0],
    // so a farm on that lane has to stay first.
    for (const CityRect& farm : farms) farmCells.push_back(kit.Block(farm, CityDistrict::Countryside));
  }

  void Superblocks() {
    for (int j = 0; j < 6; ++j) {
      for (int col = 0; col < 7; ++col) {
        // Column 4 of the avenue grid is cut in two by the river.
        const int i = col <= 4 ? col : col - 1;
        // Columns 4 and 5 both take avenue gap 4, from 585 to 1170, and column 6 takes gap 5. The
        // quays then replace the river-side bounds, so column 4 spans 585 to 835 and column 5
        // spans 915 to 1170.
        Bound west{kAvenues[i], kAvenueWidth}, east{kAvenues[i + 1], kAvenueWidth};
        if (col == 4) east = {kWestQuay, 10.0f};
        if (col == 5) west = {kEastQuay, 10.0f};
        const Bound south{kAvenues[j], kAvenueWidth}, north{kAvenues[j + 1], kAvenueWidth};
        const Use use = kPlan[j][col];
        MapRandom& rng = kit.Rng();
        float px = 0.0f, pz = 0.0f;
        std::span<const std::string_view> kinds = kHomeKinds;
        switch (use) {
          case Use::Centre: px = 92.0f, pz = 82.0f, kinds = kCentreKinds; break;
          // Residential and industrial blocks draw from the kit's generator, so changing one kPlan
          // entry can shift the results of the blocks after it.
          case Use::Residential: px = rng.Range(108.0f, 132.0f), pz = rng.Range(104.0f, 128.0f); break;
          case Use::Industrial: px = rng.Range(160.0f, 190.0f), pz = rng.Range(150.0f, 180.0f), kinds = kWorkKinds; break;
          case Use::Docks: px = 125.0f, pz = 125.0f, kinds = kWorkKinds; break;
          case Use::Waterfront: px = 105.0f, pz = 100.0f, kinds = kCentreKinds; break;
          // Half the span each way, 292.5 m for a 585 m block. Specials puts the lake on Cell(0,
          // 1) of the park at [4][2], so that grid needs a second row.
          case Use::Park: px = (east.Coord - west.Coord) * 0.5f, pz = (north.Coord - south.Coord) * 0.5f, kinds = kParkKinds; break;
        }
        const Vector2 mid{(west.Coord + east.Coord) * 0.5f, (south.Coord + north.Coord) * 0.5f};
        // Falls evenly from 1 at the map's centre to 0 at 900 m and beyond: the block centred on
        // (292.5, 292.5) lies 414 m out and gets about 0.54.
        const float centrality = std::max(0.0f, 1.0f - mid.Magnitude() / 900.0f);
        grids[j][col] = kit.Superblock(west, east, south, north, DistrictOf(use), px, pz, kinds, centrality);
      }
    }
  }

  /// Hospitals, the fire station, the landmarks, the bay, the park's lake and the named streets.
  void Specials() {
    // North-east of the spawn junction, its bay off Wellington Way.
    const LocalGrid& ne = grids[3][3];
    // grids is indexed [z][x] but Cell takes x first. grids[3][3] spans 0 to 585 on both axes, so
    // its Cell(0, 0) is the corner at the spawn junction.
    kit.Hospital(ne.Cell(0, 0), Side::West, "Wrenfield General Hospital");
    const LocalGrid& west = grids[3][1];
    kit.Hospital(west.Cell(1, 1), Side::East, "St Alder's Hospital");
    // South-west of the spawn junction, its doors on Raffles Road.
    const LocalGrid& sw = grids[2][2];
    // The last column and row form the corner nearest the origin. Places spawns at
    // layout.Stations.front(), so a station has to be here.
    kit.Station(sw.Cell(sw.CellsX() - 1, sw.CellsZ() - 1), Side::North);
    // Inner streets are addressed by index, so each renamed block must have the line asked for:
    // ZLines[1] needs at least two.
    kit.Rename(sw.XLines[0], "Westhill Road");

    const LocalGrid& nw = grids[3][2];
    museum = nw.Cell(1, 1);
    kit.Landmark(museum, Side::South, {64.0f, 15.0f, 40.0f}, {0.86f, 0.78f, 0.60f, 1.0f}, "Dalorium Museum");
    kit.Rename(nw.ZLines[0], "Museum Row");

    const LocalGrid& se = grids[2][3];
    bay = se.Cell(se.CellsX() - 1, 1);
    kit.Cell(bay).IsWater = true;
    kit.Cell(bay).WaterName = "Downtown Bay";
    kit.Rename(se.ZLines[1], "Downtown Bay");

    const LocalGrid& flats = grids[2][1];
    holsten = flats.Cell(1, 1);
    kit.Landmark(holsten, Side::North, {56.0f, LotPlanner::StoreysHigh(9), 18.0f}, {0.74f, 0.72f, 0.66f, 1.0f},
                 "Holsten Apartment Complex");
    kit.Rename(flats.ZLines[1], "Holsten Road");

    kit.Rename(grids[3][5].ZLines[0], "Kesslington Lane");
    kit.Rename(grids[4][1].XLines[1], "Callo Close");
    kit.Rename(grids[1][3].ZLines[1], "Rosebank Road");
    kit.Rename(grids[3][0].XLines[0], "Catsburg Close");

    const LocalGrid& park = grids[4][2];
    const CityRect lake = kit.Cell(park.Cell(0, 1)).Area.Grown(-28.0f);
    kit.Layout().Waters.push_back({lake, -0.5f, 2.5f, "Wren Park Lake"});
    kit.Cell(park.Cell(0, 1)).Kind = CityBlock::Kind::Park;
  }

  // Finds a cell's finished block by comparing area centres, as cells and blocks are separate
  // lists. which wraps round, so 2 on a block with two buildings gives building 0. If no block
  // matches, or the match is empty, the first block's first building is returned, which therefore
  // has to exist.
  const CityBuilding& BuildingOn(int cellArea, int which) const {
    const CityRect area = kit.Cells()[static_cast<size_t>(cellArea)].Area;
    for (const CityBlock& b : kit.Layout().Blocks)
      if (b.Area.Center() == area.Center() && !b.Buildings.empty())
        return b.Buildings[static_cast<size_t>(which) % b.Buildings.size()];
    return kit.Layout().Blocks.front().Buildings.front();
  }

  void Interiors() {
    CityLayout& layout = kit.Layout();
    const CityBuilding* chosen[] = {&BuildingOn(grids[3][3].Cell(2, 1), 0), &BuildingOn(grids[4][1].Cell(0, 0), 1),
                                    &BuildingOn(grids[1][5].Cell(0, 0), 2), &BuildingOn(grids[2][2].Cell(1, 2), 0)};
    // chosen points into the layout's own blocks. The buildings are copied before AddInterior may
    // change the layout, since a vector that grows would leave those pointers dangling.
    std::vector<CityBuilding> copies;
    for (const CityBuilding* b : chosen) copies.push_back(*b);
    for (const CityBuilding& b : copies) MapFeatures::AddInterior(layout, b);
  }

  MapPlaces Places() {
    const CityLayout& layout = kit.Layout();
    MapPlaces places;
    MapPlaceMaker make(layout, places);
    make.Spawn({0.0f, 0.5f, 0.0f}, 0.0f);
    const CityStation& station = layout.Stations.front();
    make.Spawn({station.Apron.Center().x, 0.5f, station.Apron.Center().y}, 0.0f);
    make.Buildings();

    const Vector2 museumAt = kit.Cells()[static_cast<size_t>(museum)].Area.Center();
    const Vector2 bayAt = kit.Cells()[static_cast<size_t>(bay)].Area.Center();
    const Vector2 holstenAt = kit.Cells()[static_cast<size_t>(holsten)].Area.Center();
    const Vector2 moor = kit.Cells()[static_cast<size_t>(farmCells[0])].Area.Center();
    // The second argument repeats a street name given in Arterials, Country or Specials; change
    // one and the other has to follow.
    make.BuildingFire("Westhill Road", "Westhill Road", {-480.0f, -300.0f});
    make.BuildingFire("Downtown Bay", "Downtown Bay", {bayAt.x, bayAt.y + 70.0f});
    make.BuildingFire("Dalorium Museum", "Museum Row", museumAt);
    make.BuildingFire("Holsten Apartment Complex", "Holsten Road", holstenAt);
    make.BuildingFire("Kesslington Lane", "Kesslington Lane", {1040.0f, 150.0f});
    make.BuildingFire("Wellington Way", "Wellington Way", {20.0f, 880.0f});
    make.BuildingFire("Callo Close", "Callo Close", {-900.0f, 880.0f});
    make.BuildingFire("Meville Moor", "Meville Moor", moor);
    make.VehicleFire("Rosebank Road", "Rosebank Road", {300.0f, -880.0f});
    make.VehicleFire("Catsburg Close", "Catsburg Close", {-1400.0f, 300.0f});
    make.VehicleFire("Raffles Road", "Raffles Road", {1400.0f, 0.0f});

    // The lambda is called on the spot, so avenues is the finished list: residential kerbsides
    // first, then central ones, keeping those on Avenue-class roads.
    auto avenues = [&] {
      std::vector<Kerbside> out;
      for (const Kerbside& k : make.Beside(CityDistrict::Residential, 60.0f))
        if (k.Road->Speed == RoadSpeedClass::Avenue) out.push_back(k);
      for (const Kerbside& k : make.Beside(CityDistrict::Centre, 50.0f))
        if (k.Road->Speed == RoadSpeedClass::Avenue) out.push_back(k);
      return out;
    }();
    const Vector2 home{0.0f, 0.0f};
    for (const Kerbside& k : MapFeatures::Spread(avenues, 4, {300.0f, 300.0f})) make.Site("accident", k, 0.3f);
    for (const Kerbside& k : MapFeatures::Spread(make.Beside(CityDistrict::Residential, 60.0f), 4, {-600.0f, 600.0f}))
      make.Site("sick", k, 0.1f);
    // Industrial and dock kerbsides are joined before spreading, so the four sites are chosen from
    // both districts as one list.
    std::vector<Kerbside> rough = make.Beside(CityDistrict::Industrial, 60.0f);
    for (const Kerbside& k : make.Beside(CityDistrict::Docks, 60.0f)) rough.push_back(k);
    for (const Kerbside& k : MapFeatures::Spread(rough, 4, {1400.0f, -1400.0f})) make.Site("crime", k, -0.2f);
    for (const Kerbside& k : MapFeatures::Spread(make.Beside(CityDistrict::Centre, 50.0f), 3, home))
      make.Site("fire", k, 0.2f);
    make.IndoorSite("indoors", 0);
    make.IndoorSite("indoors", 1);
    make.IndoorSite("indoorsfire", 2);
    make.IndoorSite("indoorsfire", 3);
    // Every other one of a spread from the far corner, so the two-patient jobs keep off the accident sites.
    const std::vector<Kerbside> doubles = MapFeatures::Spread(avenues, 7, {-1200.0f, -1200.0f});
    // Takes entries 0, 2, 4 and 6 of up to seven; a shorter list just gives fewer sites.
    for (size_t i = 0; i < doubles.size(); i += 2) make.Site("double", doubles[i], -0.25f, 2);
    for (const Kerbside& k : MapFeatures::Spread(make.Beside(CityDistrict::Residential, 95.0f), 3, {800.0f, -800.0f}))
      make.Trapped(k, 0.2f);
    return places;
  }

  MapDesignKit kit;
  LocalGrid grids[6][7];
  std::vector<int> farmCells;
  // Cell indices, set in Specials; until then they point at cell 0.
  int museum = 0, bay = 0, holsten = 0;
};

}  // namespace

DesignedMap DesignWrenfield(uint32_t seed) { return Wrenfield(seed).Build(); }

}  // namespace sv
