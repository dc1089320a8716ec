/*
 * Breaks sound maps on purpose and checks that the map check names the file and the place at
 * fault. A map here is a layout, a road graph and a set of places that must agree, and most cases
 * change one of them so that it no longer fits the others. The problems come back as lines that
 * start with the file label given for that part. Sound maps, small and shipped, must give no line,
 * and the last test looks at reachability along the lanes by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ShippedMaps.h"
#include "TinyMap.h"
#include "maps/MapCheck.h"
#include "maps/RoadGraphBuilder.h"

namespace sv {
namespace {

// No problems give an empty string, so comparing with "" both tests for a sound map and prints
// every problem when it fails.
std::string Lines(const std::vector<MapProblem>& problems) {
  std::string out;
  for (const MapProblem& p : problems) out += p.Line() + "\n";
  return out;
}

// The order of the members matters: the graph is built from the layout, which must exist by then.
// The graph is built just once, so a later change to the layout leaves it as it was.
struct TinyMap {
  CityLayout layout = test::TinyLayout();
  MapPlaces places = test::TinyPlaces();
  RoadGraph roads = BuildRoadGraph(layout);
  // The labels stand for layout, graph and places in that order, and the expected lines begin with
  // them.
  std::vector<MapProblem> Check() const { return CheckMap(layout, roads, places, {"t.city.json", "t.roads.json", "t.places.json"}); }
};

TEST(MapCheck, TheSmallMapIsSound) { EXPECT_EQ(Lines(TinyMap().Check()), ""); }

TEST(MapCheck, TheShippedMapsAreSound) {
  // The shipped maps are held to the same rule as the small one: not a single problem line.
  for (const GeneratedMap* map : {&test::Wrenfield(), &test::Harbourside()})
    EXPECT_EQ(Lines(CheckMap(map->Layout, map->Roads, map->Places)), "") << map->Layout.Name;
}

/// The map with the place of that name changed.
void Change(TinyMap& m, const std::string& name, const std::function<void(MapPlace&)>& f) {
  // The set is built anew in the same order, so the indices in the expected lines, such as
  // places[15], still hold. If no place has the name, the result equals the old set.
  MapPlaces next;
  next.MapName = m.places.MapName;
  for (MapPlace p : m.places.All()) {
    // The change is made on a copy before it is added, so it may also alter the name, as the case
    // without a spawn point does.
    if (p.Name == name) f(p);
    next.Add(p);
  }
  m.places = next;
}

// One way to break the small map. The change gets the whole map, so it can reach the layout, the
// graph or the places.
struct BrokenCase {
  const char* name;
  std::function<void(TinyMap&)> change;
  /// The start of the one problem line expected: file and place.
  const char* expected;
};

TEST(MapCheck, EachBrokenMapIsReportedWithItsFileAndPlace) {
  const BrokenCase cases[] = {
      {"building on a road", [](TinyMap& m) { m.layout.Blocks[1].Buildings[0].Center = {30.0f, -8.0f}; },
       "t.city.json: blocks[1].buildings[0]: building overlaps the road roads[1] (Raffles Road)"},
      {"block on a road", [](TinyMap& m) { m.layout.Blocks[2].Area.Max.x = 3.0f; },
       "t.city.json: blocks[2]: overlaps the road roads[2]"},
      {"buildings overlapping", [](TinyMap& m) { m.layout.Blocks[1].Buildings[1].Center = {36.0f, -30.0f}; },
       "t.city.json: blocks[1].buildings[0]: overlaps buildings[1]"},
      {"lamp on a road", [](TinyMap& m) { m.layout.Lamps[0] = {0.0f, 40.0f}; },
       "t.city.json: lamps[0]: stands on the road roads[2] (Kesslington Lane)"},
      {"hill under a road", [](TinyMap& m) { m.layout.Hills[0].Center = {200.0f, 100.0f}; },
       "t.city.json: hills[0]: rises under the road roads[1] (Raffles Road)"},
      {"site off the road graph", [](TinyMap& m) { Change(m, "site/crime/0", [](MapPlace& p) { p.Position = {60.0f, 0.0f, -40.0f}; }); },
       "t.places.json: places[15] (site/crime/0): site off the road graph (40 m from it)"},
      {"fire not on its street",
       [](TinyMap& m) { Change(m, "fire/Kesslington Lane/1", [](MapPlace& p) { p.Street = "Raffles Road"; }); },
       "t.places.json: places[8] (fire/Kesslington Lane/1): fire location not on its street Raffles Road (155 m from it)"},
      {"unknown street", [](TinyMap& m) { Change(m, "fire/West End", [](MapPlace& p) { p.Street = "Nowhere Road"; }); },
       "t.places.json: places[9] (fire/West End).street: unknown reference: no street is named \"Nowhere Road\""},
      {"unknown link", [](TinyMap& m) { Change(m, "site/indoors/0", [](MapPlace& p) { p.Link = "interior/7"; }); },
       "t.places.json: places[19] (site/indoors/0).link: unknown reference \"interior/7\""},
      {"unreachable hospital",
       [](TinyMap& m) {
         // The street to the hospital's bay becomes one-way, away from the rest of the town.
         for (RoadEdge& e : m.roads.Edges)
           if (e.Name == "Kesslington Lane") e.LanesForward = 0;
       },
       "t.places.json: places[2] (hospital/0/dropoff): unreachable hospital: no road leads there from spawn/0"},
      {"no spawn", [](TinyMap& m) { Change(m, "spawn/0", [](MapPlace& p) { p.Name = "spawn/9"; }); }, "t.places.json: places: no \"spawn/0\""},
      {"edge off the streets", [](TinyMap& m) { m.roads.Nodes[1].Position = {0.0f, 0.0f, -300.0f}; },
       "t.roads.json: edges[0]: runs off the streets of the layout"},
      {"street missing from the graph", [](TinyMap& m) { m.roads.Edges.pop_back(); },
       "t.roads.json: edges: no edge runs along roads[2] (Kesslington Lane) of the layout"},
      {"graph of another map", [](TinyMap& m) { m.roads.MapName = "Other"; },
       "t.roads.json: map: belongs to \"Other\", not \"Tiny\""},
  };
  for (const BrokenCase& c : cases) {
    // Built anew for each case, graph included, so no damage carries over.
    TinyMap m;
    c.change(m);
    const std::vector<MapProblem> problems = m.Check();
    const std::string lines = Lines(problems);
    // One match among the problems is enough, because a single change can break several rules: a
    // moved building may leave its block as well as cover a road. The match is on the start of the
    // line.
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const MapProblem& p) { return p.Line().rfind(c.expected, 0) == 0; });
    EXPECT_TRUE(found) << c.name << ":\n" << lines;
  }
}

// Reachability is directed: an edge can be used in a direction only if it has lanes that way.
TEST(MapCheck, ReachabilityFollowsTheLanes) {
  TinyMap m;
  // With the lanes as built, every node can be reached from node 0.
  const std::vector<bool> all = ReachableNodes(m.roads, 0);
  EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](bool b) { return b; }));
  // Closes all backward lanes and leaves one forward lane on Raffles Road alone, so Kesslington
  // Lane cannot be used either way.
  for (RoadEdge& e : m.roads.Edges) e.LanesBackward = 0, e.LanesForward = e.Name == "Raffles Road" ? 1 : 0;
  // From the west dead end the one-way Raffles Road leads east, and never up Kesslington Lane.
  const std::vector<bool> some = ReachableNodes(m.roads, 1);
  // The starting node counts too: with the two stretches of Raffles Road followed one after the
  // other, that makes three.
  EXPECT_EQ(std::count(some.begin(), some.end(), true), 3);
}

}  // namespace
}  // namespace sv
