// The way along the streets that the route line draws.

#include <gtest/gtest.h>

#include <cmath>

#include "maps/RoadGraph.h"
#include "missions/RoadRouter.h"

namespace sv::test {
namespace {

float Length(const std::vector<Vector3>& route) {
  float sum = 0.0f;
  for (size_t i = 0; i + 1 < route.size(); ++i) sum += Vector3::Distance(route[i], route[i + 1]);
  return sum;
}

/// Nine junctions 100 m apart, (0, 0) to (200, 200), joined to their neighbours by two-way streets.
RoadGraph Grid() {
  RoadGraph g;
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 3; ++x) g.Nodes.push_back({z * 3 + x, {x * 100.0f, 0.0f, z * 100.0f}});
  int id = 0;
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 3; ++x) {
      if (x < 2)
        g.Edges.push_back({id++, z * 3 + x, z * 3 + x + 1, 1, 1, 3.5f, RoadSpeedClass::Street, "", {}, {}});
      if (z < 2)
        g.Edges.push_back({id++, z * 3 + x, z * 3 + x + 3, 1, 1, 3.5f, RoadSpeedClass::Street, "", {}, {}});
    }
  return g;
}

/// Every point of `route` is on a street of `g` (within `slack` metres on the ground).
void ExpectOnTheStreets(const std::vector<Vector3>& route, const RoadGraph& g, float slack) {
  for (size_t i = 1; i + 1 < route.size(); ++i) {
    float nearest = 1e9f;
    for (const RoadEdge& e : g.Edges)
      nearest = std::min(nearest, RoadRouter::Project(g.Polyline(e), route[i]).distance);
    EXPECT_LT(nearest, slack) << "point " << i;
  }
}

TEST(RoadRouter, TheWayRunsAlongTheStreetsFromOnePointToTheOther) {
  const RoadGraph grid = Grid();
  const RoadRouter router(grid);
  const Vector3 from{3.0f, 0.0f, 40.0f}, to{160.0f, 0.0f, 197.0f};
  const std::vector<Vector3> route = router.Route(from, to);
  ASSERT_GE(route.size(), 4u);
  EXPECT_EQ(route.front(), from);
  EXPECT_EQ(route.back(), to);
  ExpectOnTheStreets(route, grid, 0.01f);
  // Round the blocks: 160 m up the street and 160 m across, plus the steps on and off the streets.
  EXPECT_NEAR(Length(route), 160.0f + 160.0f + 3.0f + 3.0f, 0.5f);
}

TEST(RoadRouter, TwoPointsOnOneStreetAreJoinedStraightAlongIt) {
  const RoadRouter router(Grid());
  const std::vector<Vector3> route = router.Route({20.0f, 0.0f, 2.0f}, {80.0f, 0.0f, -2.0f});
  ASSERT_EQ(route.size(), 4u);
  EXPECT_NEAR(Length(route), 2.0f + 60.0f + 2.0f, 0.01f);
}

TEST(RoadRouter, AOneWayStreetIsDrivenOnlyItsWayUnlessThereIsNoOther) {
  RoadGraph g;
  g.Nodes = {{0, {0, 0, 0}}, {1, {100, 0, 0}}, {2, {100, 0, 100}}, {3, {0, 0, 100}}};
  g.Edges.push_back({0, 0, 1, 1, 0, 3.5f, RoadSpeedClass::Street, "One Way", {}, {}});
  g.Edges.push_back({1, 1, 2, 1, 1, 3.5f, RoadSpeedClass::Street, "", {}, {}});
  g.Edges.push_back({2, 2, 3, 1, 1, 3.5f, RoadSpeedClass::Street, "", {}, {}});
  g.Edges.push_back({3, 3, 0, 1, 1, 3.5f, RoadSpeedClass::Street, "", {}, {}});
  const RoadRouter router(g);
  // Against the one-way street: the long way round the block.
  EXPECT_NEAR(Length(router.Route({100, 0, 0}, {0, 0, 0})), 300.0f, 0.01f);
  EXPECT_NEAR(Length(router.Route({0, 0, 0}, {100, 0, 0})), 100.0f, 0.01f);
  // A lone one-way street is driven against its way rather than not at all.
  RoadGraph lone;
  lone.Nodes = {{0, {0, 0, 0}}, {1, {100, 0, 0}}};
  lone.Edges.push_back({0, 0, 1, 1, 0, 3.5f, RoadSpeedClass::Street, "", {}, {}});
  EXPECT_NEAR(Length(RoadRouter(lone).Route({90, 0, 0}, {10, 0, 0})), 80.0f, 0.01f);
}

TEST(RoadRouter, ABendingStreetIsFollowedThroughItsShapePoints) {
  RoadGraph g;
  g.Nodes = {{0, {0, 0, 0}}, {1, {100, 0, 0}}};
  g.Edges.push_back({0, 0, 1, 1, 1, 3.5f, RoadSpeedClass::Street, "", {{50, 0, 40}}, {}});
  const std::vector<Vector3> route = RoadRouter(g).Route({0, 0, 0}, {100, 0, 0});
  ExpectOnTheStreets(route, g, 0.01f);
  EXPECT_NEAR(Length(route), 2.0f * std::hypot(50.0f, 40.0f), 0.01f);
}

TEST(RoadRouter, AcrossAWrappingMapsSeamTheWayCarriesOnPastTheEdge) {
  // A map 400 m across: a street leaves at x = 190 and comes back in at x = -190.
  RoadGraph g;
  g.Wraps = true;
  g.MapSize = 400.0f;
  g.Nodes = {{0, {150, 0, 0}}, {1, {-190, 0, 0}}, {2, {-150, 0, 0}}};
  g.Edges.push_back({0, 0, 1, 1, 1, 3.5f, RoadSpeedClass::Street, "", {}, {400, 0, 0}});
  g.Edges.push_back({1, 1, 2, 1, 1, 3.5f, RoadSpeedClass::Street, "", {}, {}});
  const std::vector<Vector3> route = RoadRouter(g).Route({160, 0, 0}, {-160, 0, 0});
  ASSERT_GE(route.size(), 3u);
  // 30 m to the seam's far node at 210, then 30 m more: the end drawn at 240, past the edge.
  EXPECT_NEAR(Length(route), 80.0f, 0.01f);
  EXPECT_NEAR(route.back().x, 240.0f, 0.01f);
}

TEST(RoadRouter, WithoutStreetsThereIsNoWay) {
  EXPECT_TRUE(RoadRouter(RoadGraph{}).Route({0, 0, 0}, {10, 0, 0}).empty());
}

}  // namespace
}  // namespace sv::test
