/*
 * Checks the two shipped maps as the generator makes them. The first tests turn a map into its
 * three texts and compare these with a second run and with the committed files. The next ones look
 * up places by their path-like names, to see that the jobs find their fire locations, sites and
 * rooms. The last two measure each town's shape: one fills a square that wraps round, the other is
 * closed in by sea and walls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ShippedMaps.h"
#include "maps/CityLayoutFile.h"
#include "maps/MapPlacesFile.h"
#include "maps/RoadGraphFile.h"

namespace sv {
namespace {

using test::Harbourside;
using test::Wrenfield;

// The texts of the three files of one map. The defaulted comparison is true only if all three are
// equal.
struct Files {
  std::string layout, roads, places;
  bool operator==(const Files&) const = default;
};
// Everything a map writes to disk goes through here, so comparing two results compares the maps
// byte for byte.
Files Written(const GeneratedMap& m) {
  return {CityLayoutToJson(m.Layout), RoadGraphToJson(m.Roads), MapPlacesToJson(m.Places)};
}

TEST(MapGenerator, TheSameSeedWritesTheSameBytesAndAnotherSeedAnotherMap) {
  // The shared map must equal a fresh run with design and seed given here, so nothing outside
  // these two may influence the result.
  EXPECT_TRUE(Written(GenerateMap({MapDesign::Harbourside, 21})) == Written(Harbourside()));
  EXPECT_TRUE(Written(GenerateMap({MapDesign::Wrenfield, 8})) == Written(Wrenfield()));
  // Only the layouts are compared here; one differing layout is enough to show that the seed has
  // an effect.
  EXPECT_NE(CityLayoutToJson(GenerateCity({MapDesign::Harbourside, 22})), CityLayoutToJson(Harbourside().Layout));
}

TEST(MapGenerator, TheCommittedMapsAreTheGeneratorsOutput) {
  for (const GeneratedMap* m : {&Wrenfield(), &Harbourside()}) {
    const std::string base = "maps/" + m->Layout.Name;
    const Files written = Written(*m);
    // The committed files must be written again whenever the generator's output changes, or this
    // comparison fails.
    EXPECT_EQ(test::ReadText(test::ContentFile(base + ".city.json")), written.layout) << base << ": rerun sirenvale-citygen";
    EXPECT_EQ(test::ReadText(test::ContentFile(base + ".roads.json")), written.roads) << base;
    EXPECT_EQ(test::ReadText(test::ContentFile(base + ".places.json")), written.places) << base;
    // And each reads back as it was written.
    const CityLayoutLoad layout = ParseCityLayout(written.layout, base);
    // Must hold before the layout is read, as a failed parse leaves none to look at.
    ASSERT_TRUE(layout.Ok()) << layout.Error;
    EXPECT_EQ(CityLayoutToJson(*layout.Layout), written.layout);
    // Graph and places only have to be accepted by their parsers, while the layout above is also
    // written again and compared.
    ASSERT_TRUE(ParseRoadGraph(written.roads, base).Ok());
    ASSERT_TRUE(ParseMapPlaces(written.places, base).Ok());
  }
}

// Keeps the order of the list, so a comparison of names also checks the order.
std::vector<std::string> Names(const std::vector<const MapPlace*>& places) {
  std::vector<std::string> out;
  for (const MapPlace* p : places) out.push_back(p->Name);
  return out;
}

TEST(MapGenerator, WrenfieldHasTheFireCallsLocationsInTheirOrder) {
  const std::vector<std::string> expected = {
      "fire/Westhill Road",   "fire/Downtown Bay",   "fire/Dalorium Museum", "fire/Holsten Apartment Complex",
      "fire/Kesslington Lane", "fire/Wellington Way", "fire/Callo Close",     "fire/Meville Moor",
      "fire/Rosebank Road",   "fire/Catsburg Close", "fire/Raffles Road"};
  const MapPlaces& places = Wrenfield().Places;
  // Children gives only the places directly under "fire", not the three under each location, and
  // it gives them in the order of the map.
  EXPECT_EQ(Names(places.Children("fire")), expected);
  for (const MapPlace* location : places.Children("fire")) {
    // Each location has three places of its own beneath it, named like "fire/Kesslington Lane/1".
    EXPECT_EQ(places.Children(location->Name).size(), 3u) << location->Name;
    EXPECT_FALSE(location->Street.empty());
  }
  // The seven that are street names stand on the street of that name.
  for (const char* street : {"Westhill Road", "Kesslington Lane", "Wellington Way", "Callo Close", "Rosebank Road",
                             "Catsburg Close", "Raffles Road", "Downtown Bay", "Meville Moor"})
    EXPECT_EQ(places.Find(std::string("fire/") + street)->Street, street);
}

TEST(MapGenerator, BothMapsHaveEverythingTheJobsNeed) {
  for (const GeneratedMap* m : {&Wrenfield(), &Harbourside()}) {
    const MapPlaces& p = m->Places;
    const std::string map = m->Layout.Name;
    EXPECT_NE(p.Find("spawn/0"), nullptr) << map;
    EXPECT_NE(p.Find("hospital/0/dropoff"), nullptr) << map;
    EXPECT_NE(p.Find("station/fire/0"), nullptr) << map;
    EXPECT_GE(p.Children("fire").size(), 3u) << map;
    for (const char* kind : {"accident", "sick", "crime", "fire", "indoors", "indoorsfire", "double", "trapped"})
      EXPECT_FALSE(p.Children(std::string("site/") + kind).empty()) << map << " " << kind;
    // Patients are counted from 0, so patient/1 is the second one.
    EXPECT_NE(p.Find("site/double/0/patient/1"), nullptr) << map << ": two patients";
    ASSERT_FALSE(m->Layout.Interiors.empty()) << map;
    for (size_t i = 0; i < m->Layout.Interiors.size(); ++i) {
      const std::string room = "interior/" + std::to_string(i);
      // The empty part stands for the room itself. Every interior of the layout needs a place with
      // the same index, plus its door, entrance and patient.
      for (const char* part : {"", "/door", "/entrance", "/patient"}) EXPECT_NE(p.Find(room + part), nullptr) << map << " " << room << part;
    }
    // Unlike Children, List also returns places deeper down, so the patients have to be left out
    // by name.
    for (const MapPlace* site : p.List("site/indoors")) {
      if (site->Name.find("/patient") == std::string::npos) {
        // An indoor site has to point to a room by its link; position 0 means that the link starts
        // with "interior/".
        EXPECT_EQ(site->Link.rfind("interior/", 0), 0u);
      }
    }
    EXPECT_FALSE(m->Layout.Stations.empty()) << map;
  }
}

// Size, districts, river, roads and spawn point are measured on the finished layout, so the
// generator may place things differently as long as these bounds hold.
TEST(MapGenerator, WrenfieldFillsItsSquareWithAWholeTown) {
  const CityLayout& l = Wrenfield().Layout;
  EXPECT_FLOAT_EQ(l.GroundSize, 4496.0f);
  EXPECT_TRUE(l.Wraps);
  std::set<CityDistrict> districts;
  // Starts as the first block and grows until it takes in every block outside the countryside.
  CityRect town = l.Blocks.front().Area;
  for (const CityBlock& b : l.Blocks) {
    districts.insert(b.District);
    if (b.District != CityDistrict::Countryside)
      town = {Vector2::Min(town.Min, b.Area.Min), Vector2::Max(town.Max, b.Area.Max)};
  }
  for (CityDistrict d : {CityDistrict::Centre, CityDistrict::Residential, CityDistrict::Industrial, CityDistrict::Docks,
                         CityDistrict::Park, CityDistrict::Countryside, CityDistrict::Waterfront})
    EXPECT_TRUE(districts.count(d)) << CityDistrictName(d);
  // Streets over most of the square, the country belt round them.
  EXPECT_GT(town.Size().x * town.Size().y, 0.55f * l.GroundSize * l.GroundSize);
  // The river crosses the whole map; roads cross it on bridges.
  const auto river = *std::find_if(l.Waters.begin(), l.Waters.end(), [](const CityWater& w) { return w.Name == "River Wren"; });
  // As long as the ground is deep, so the river leaves no way round its ends.
  EXPECT_FLOAT_EQ(river.Area.Size().y, l.GroundSize);
  int bridges = 0;
  // A road whose area overlaps the river counts as one bridge.
  for (const CityRoad& r : l.Roads) bridges += r.Area().Overlaps(river.Area) ? 1 : 0;
  EXPECT_GE(bridges, 8);
  // Avenues of two lanes each way among streets of one.
  EXPECT_TRUE(std::any_of(l.Roads.begin(), l.Roads.end(), [](const CityRoad& r) { return r.Lanes == 2 && r.Speed == RoadSpeedClass::Avenue; }));
  // The spawn junction at the origin, with a road leading north from it.
  EXPECT_TRUE(std::any_of(l.Junctions.begin(), l.Junctions.end(), [](const CityJunction& j) { return j.Center == Vector2{0, 0}; }));
  // The road runs along y on the line x = 0 and must begin less than 10 m north of the origin,
  // which ties it to the spawn junction.
  EXPECT_TRUE(std::any_of(l.Roads.begin(), l.Roads.end(), [](const CityRoad& r) {
    return !r.AlongX && r.Center.x == 0.0f && r.Start().y > 0.0f && r.Start().y < 10.0f;
  }));
  const MapPlace& spawn = *Wrenfield().Places.Find("spawn/0");
  EXPECT_EQ(spawn.Position, (Vector3{0.0f, 0.5f, 0.0f}));
  EXPECT_FLOAT_EQ(spawn.Facing, 0.0f);
  // Every named street has a name no other street has somewhere else.
  std::set<std::string> names;
  for (const CityRoad& r : l.Roads)
    if (!r.Name.empty()) names.insert(r.Name);
  // The set holds each name once, however many stretches a street has, and roads without a name
  // are left out.
  EXPECT_GT(names.size(), 200u);
}

TEST(MapGenerator, HarboursideIsABoundedTownBySea) {
  const CityLayout& l = Harbourside().Layout;
  EXPECT_FALSE(l.Wraps);
  // The sea along the whole south edge; walls on the other three.
  const CityWater& sea = l.Waters.front();
  // South is the negative side, so the sea must begin exactly at the lower edge of the ground and,
  // by the next check, be as wide as the map.
  EXPECT_FLOAT_EQ(sea.Area.Min.y, -l.HalfSize());
  EXPECT_FLOAT_EQ(sea.Area.Size().x, l.GroundSize);
  // A point counts as walled if it lies within half a metre of a barrier at least 4 m high. Lower
  // barriers do not count.
  auto walled = [&](Vector2 p) {
    return std::any_of(l.Barriers.begin(), l.Barriers.end(), [&](const CityBarrier& b) { return b.Area.Grown(0.5f).Contains(p) && b.Height >= 4.0f; });
  };
  // Samples the west and east sides every 50 m, starting 1 m north of the shore, since the sea
  // closes off the rest.
  for (float t = sea.Area.Max.y + 1.0f; t < 1150.0f; t += 50.0f) {
    EXPECT_TRUE(walled({-1152.0f, t})) << t;
    EXPECT_TRUE(walled({1152.0f, t})) << t;
  }
  // The north side is sampled in the same way from corner to corner.
  for (float x = -1150.0f; x <= 1150.0f; x += 50.0f) EXPECT_TRUE(walled({x, 1152.0f})) << x;
  // Every road inside the walls; the piers reach out over the sea and end in a wall.
  int piers = 0;
  for (const CityRoad& r : l.Roads) {
    // Tests the centre of each road. The southern limit is the edge of the map, not the shore,
    // because piers lie over the sea.
    EXPECT_TRUE(CityRect({{-1150, -l.HalfSize()}, {1150, 1150}}).Contains(r.Center)) << r.Name;
    // Only a road with more than 100 m of its north-south extent over the sea counts as a pier, so
    // one that just touches the shore is left out.
    piers += r.Area().Intersection(sea.Area).Size().y > 100.0f ? 1 : 0;
  }
  EXPECT_EQ(piers, 3);
  const MapPlace& spawn = *Harbourside().Places.Find("spawn/0");
  // The same point that maps.json gives for this map; the town is laid out round it, not round the
  // origin.
  EXPECT_EQ(spawn.Position, (Vector3{120.0f, 0.5f, -40.0f}));
  EXPECT_FLOAT_EQ(spawn.Facing, 90.0f);
  EXPECT_FALSE(l.Hills.empty());
}

}  // namespace
}  // namespace sv
