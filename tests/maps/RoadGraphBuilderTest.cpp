#include <gtest/gtest.h>

#include "TinyMap.h"
#include "maps/RoadGraphBuilder.h"

namespace sv {
namespace {

TEST(RoadGraphBuilder, JunctionsAndDeadEndsBecomeNodesAndStretchesEdges) {
  const RoadGraph g = BuildRoadGraph(test::TinyLayout());
  EXPECT_EQ(g.MapName, "Tiny");
  ASSERT_EQ(g.Nodes.size(), 4u);  // the crossing and three dead ends
  ASSERT_EQ(g.Edges.size(), 3u);
  EXPECT_EQ(g.Nodes[0].Position, (Vector3{0.0f, 0.0f, 0.0f}));
  const RoadEdge& west = g.Edges[0];
  EXPECT_EQ(g.FindNode(west.From)->Position, (Vector3{-330.0f, 0.0f, 0.0f}));
  EXPECT_EQ(west.To, 0);
  EXPECT_EQ(west.Name, "Raffles Road");
  EXPECT_EQ(west.LanesForward, 1);
  EXPECT_EQ(west.LanesBackward, 1);
  EXPECT_FLOAT_EQ(west.LaneWidth, 3.5f);
  // Edge lengths run junction centre to junction centre.
  EXPECT_FLOAT_EQ(g.Length(west), 330.0f);
  EXPECT_EQ(g.Edges[2].Name, "Kesslington Lane");
}

TEST(RoadGraphBuilder, ARoadOverAWrappingMapsEdgeIsOneEdgeSeenFromItsStart) {
  CityLayout l = test::TinyLayout();
  l.Wraps = true;
  // The east road runs to the edge; the west one comes in from the opposite edge.
  l.Roads[1].Center.x = 252.5f, l.Roads[1].Length = 495.0f;
  l.Roads[0].Center.x = -252.5f, l.Roads[0].Length = 495.0f;
  const RoadGraph g = BuildRoadGraph(l);
  ASSERT_EQ(g.Edges.size(), 2u);
  const RoadEdge* seam = nullptr;
  for (const RoadEdge& e : g.Edges)
    if (e.WrapOffset.SqrMagnitude() > 0.0f) seam = &e;
  ASSERT_NE(seam, nullptr);
  EXPECT_EQ(seam->From, 0);
  EXPECT_EQ(seam->To, 0);  // round the world and back to the same crossing
  EXPECT_EQ(seam->WrapOffset, (Vector3{1000.0f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(g.Length(*seam), 1000.0f);
  EXPECT_EQ(g.Nodes.size(), 2u);
}

}  // namespace
}  // namespace sv
