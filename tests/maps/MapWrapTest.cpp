#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ShippedMaps.h"
#include "maps/CityTerrain.h"

namespace sv {
namespace {

const CityLayout& Map() { return test::Wrenfield().Layout; }

/// What the ground is at a point: a street, water, a block's pavement, or open ground.
std::string SurfaceAt(const CityLayout& l, Vector2 p) {
  for (const CityRoad& r : l.Roads)
    if (r.Area().Contains(p)) return "road " + r.Name;
  for (const CityJunction& j : l.Junctions)
    if (j.Area().Contains(p)) return "junction";
  for (const CityWater& w : l.Waters)
    if (w.Area.Contains(p)) return "water";
  for (const CityBlock& b : l.Blocks)
    if (b.Area.Contains(p)) return "block";
  return "ground";
}

TEST(MapWrap, EveryRoadLeavingAtAnEdgeGoesOnAtTheOppositeEdgeAtTheSameOffset) {
  const CityLayout& l = Map();
  const float h = l.HalfSize();
  int leaving = 0;
  for (const CityRoad& r : l.Roads) {
    const Vector2 end = r.End();
    if (std::fabs((r.AlongX ? end.x : end.y) - h) > 0.01f) continue;
    ++leaving;
    bool continued = false;
    for (const CityRoad& o : l.Roads) {
      const Vector2 start = o.Start();
      continued |= o.AlongX == r.AlongX && std::fabs((o.AlongX ? start.x : start.y) + h) < 0.01f &&
                   std::fabs((o.AlongX ? o.Center.y : o.Center.x) - (r.AlongX ? r.Center.y : r.Center.x)) < 0.01f &&
                   o.Width == r.Width && o.Lanes == r.Lanes && o.Name == r.Name;
    }
    EXPECT_TRUE(continued) << r.Name << " at " << end.x << ", " << end.y;
  }
  // Marsh Road, Meville Moor and the rest: several each way.
  EXPECT_GE(leaving, 10);
}

TEST(MapWrap, TheRoadGraphJoinsTheTwoPiecesIntoOneStreetOverTheSeam) {
  const RoadGraph& g = test::Wrenfield().Roads;
  const CityLayout& l = Map();
  int seams = 0;
  for (const RoadEdge& e : g.Edges) {
    if (e.WrapOffset.SqrMagnitude() == 0.0f) continue;
    ++seams;
    const std::vector<Vector3> line = g.Polyline(e);
    ASSERT_EQ(line.size(), 2u);
    // Seen from its start the far end lies beyond the edge: one straight street, not one across the map.
    const Vector3 d = line[1] - line[0];
    EXPECT_TRUE(std::fabs(d.x) < 0.01f || std::fabs(d.z) < 0.01f) << e.Name;
    EXPECT_LT(g.Length(e), l.GroundSize * 0.5f) << e.Name;
    EXPECT_GT(std::fabs(line[0].x + d.x) > l.HalfSize() || std::fabs(line[0].z + d.z) > l.HalfSize(), 0) << e.Name;
  }
  EXPECT_GE(seams, 10);
}

/// The parts of the map within `reach` metres of its edge (what a seam test needs to look at).
CityLayout NearTheEdge(const CityLayout& full, float reach) {
  CityLayout l = full;
  const CityRect inner = full.Bounds().Grown(-reach);
  auto far = [&](const CityRect& r) { return inner.Contains(r.Min) && inner.Contains(r.Max); };
  std::erase_if(l.Roads, [&](const CityRoad& r) { return far(r.Area()); });
  std::erase_if(l.Junctions, [&](const CityJunction& j) { return far(j.Area()); });
  std::erase_if(l.Blocks, [&](const CityBlock& b) { return far(b.Area); });
  return l;
}

TEST(MapWrap, TheGroundAtOneEdgeIsTheGroundAtTheOther) {
  const CityLayout l = NearTheEdge(Map(), 5.0f);
  const CityTerrain terrain(l);
  const float h = l.HalfSize(), in = 0.25f;
  int differing = 0, hilly = 0;
  for (float t = -h + 1.0f; t < h; t += 2.0f) {
    for (bool alongX : {true, false}) {
      const Vector2 east = alongX ? Vector2{h - in, t} : Vector2{t, h - in};
      const Vector2 west = alongX ? Vector2{-h + in, t} : Vector2{t, -h + in};
      differing += SurfaceAt(l, east) != SurfaceAt(l, west) ? 1 : 0;
      EXPECT_NEAR(terrain.HeightAt(east), terrain.HeightAt(west), 0.05f) << east.x << ", " << east.y;
      hilly += terrain.HeightAt(east) > 0.5f ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0);
  // The belt has hills that run over the seam, so the test above is about something.
  EXPECT_GT(hilly, 0);
}

TEST(MapWrap, AHillOverTheEdgeRisesOnBothSides) {
  CityLayout l = Map();
  l.Hills = {{{l.HalfSize() - 20.0f, 100.0f}, 100.0f, 6.0f}};
  const CityTerrain terrain(l);
  EXPECT_NEAR(terrain.HeightAt({-l.HalfSize() + 20.0f, 100.0f}), terrain.HeightAt({l.HalfSize() - 60.0f, 100.0f}), 1e-4f);
  EXPECT_GT(terrain.HeightAt({-l.HalfSize() + 20.0f, 100.0f}), 1.0f);
  l.Wraps = false;
  EXPECT_FLOAT_EQ(CityTerrain(l).HeightAt({-l.HalfSize() + 20.0f, 100.0f}), 0.0f);
}

}  // namespace
}  // namespace sv
