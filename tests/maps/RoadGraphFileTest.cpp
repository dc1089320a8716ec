/*
 * Sends a small road graph through JSON and back, then checks that broken graphs are refused with
 * the exact place of the error. The graph has a bent road, a one-way road and a road over the
 * map's edge, so one round trip covers points, lanes, speed class and wrap offset. Lengths are
 * measured on the parsed graph, which shows that its edges still fit its nodes.
 */
#include <gtest/gtest.h>

#include "maps/RoadGraphFile.h"

namespace sv {
namespace {

// Two junctions joined straight, and a road that leaves the east edge and comes back in at the west.
RoadGraph SmallWrappingGraph() {
  RoadGraph g;
  g.MapName = "Test";
  g.MapSize = 1000.0f;
  g.Wraps = true;
  g.Nodes = {{0, {-480, 0, 0}}, {1, {0, 0, 0}}, {2, {480, 0, 0}}};
  RoadEdge a;
  // Points holds just the bend between the ends; the end positions come from the nodes.
  a.Id = 0, a.From = 0, a.To = 1, a.Name = "Raffles Road", a.Points = {{-240, 0, 10}};
  RoadEdge b;
  // No lanes backward makes this a one-way road, which is valid as long as the other direction has
  // a lane.
  b.Id = 1, b.From = 1, b.To = 2, b.LanesBackward = 0, b.Speed = RoadSpeedClass::Avenue;
  RoadEdge seam;
  // The offset is added to the far node: -480 + 1000 = 520, which is 40 m beyond 480.
  seam.Id = 2, seam.From = 2, seam.To = 0, seam.WrapOffset = {1000, 0, 0};
  g.Edges = {a, b, seam};
  return g;
}

TEST(RoadGraphFileTest, AGraphSurvivesTheFileAndKeepsItsSeam) {
  const RoadGraph written = SmallWrappingGraph();
  RoadGraphLoad load = ParseRoadGraph(RoadGraphToJson(written), "t.roads.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const RoadGraph& g = *load.Graph;
  ASSERT_EQ(g.Edges.size(), 3u);
  EXPECT_EQ(g.Edges[0].Name, "Raffles Road");
  EXPECT_EQ(g.Edges[1].LanesBackward, 0);
  EXPECT_EQ(g.Edges[1].Speed, RoadSpeedClass::Avenue);
  // Across the seam the far end is seen from the near side: 480 -> 520, not 480 -> -480.
  std::vector<Vector3> seam = g.Polyline(g.Edges[2]);
  ASSERT_EQ(seam.size(), 2u);
  EXPECT_FLOAT_EQ(seam[1].x, 520.0f);
  EXPECT_FLOAT_EQ(g.Length(g.Edges[2]), 40.0f);
  // The bend lies 10 m off the line halfway along, giving two legs of about 240.2 m instead of a
  // straight 480.
  EXPECT_NEAR(g.Length(g.Edges[0]), 2.0f * std::sqrt(240.0f * 240.0f + 100.0f), 1e-3f);
  EXPECT_EQ(RoadGraphToJson(g), RoadGraphToJson(written));
}

TEST(RoadGraphFileTest, BrokenGraphsNameThePlace) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // Two valid nodes on a map that does not wrap, so each case using this head brings its fault in
  // the edges. The repeated node id needs a text of its own.
  const std::string head = R"({"version": 1, "map": "T", "mapSize": 1000, "wraps": false, "nodes": [{"id": 0, "position": [0, 0, 0]}, {"id": 1, "position": [9, 0, 0]}], )";
  const Case cases[] = {
      {"unknown end", head + R"("edges": [{"id": 0, "from": 0, "to": 7, "lanes": [1, 1]}]})",
       "f: edges[0].to: no node has the id 7"},
      {"no lanes", head + R"("edges": [{"id": 0, "from": 0, "to": 1, "lanes": [0, 0]}]})",
       "f: edges[0].lanes: a road needs at least one lane"},
      {"seam on a bounded map", head + R"("edges": [{"id": 0, "from": 0, "to": 1, "lanes": [1, 1], "wrapOffset": [1000, 0, 0]}]})",
       "f: edges[0].wrapOffset: only a wrapping map has roads across its edge"},
      {"speed", head + R"("edges": [{"id": 0, "from": 0, "to": 1, "lanes": [1, 1], "speed": "warp"}]})",
       "f: edges[0].speed: unknown speed class \"warp\""},
      {"twice", R"({"version": 1, "map": "T", "mapSize": 1000, "wraps": false, "nodes": [{"id": 3, "position": [0, 0, 0]}, {"id": 3, "position": [1, 0, 0]}], "edges": []})",
       "f: nodes[1].id: the id 3 is used twice"},
  };
  // The case's name is printed on failure, to tell which text gave the wrong message.
  for (const Case& c : cases) EXPECT_EQ(ParseRoadGraph(c.text, "f").Error, c.error) << c.name;
}

}  // namespace
}  // namespace sv
