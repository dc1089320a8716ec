#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ShippedMaps.h"
#include "maps/CityLayoutFile.h"
#include "maps/CityTerrain.h"

namespace sv {
namespace {

TEST(TerrainSlope, AHillRisesSmoothlyToItsHeightAndMeetsTheFlatWithoutAnEdge) {
  const CityHill hill{{0.0f, 0.0f}, 200.0f, 10.0f};
  EXPECT_FLOAT_EQ(CityTerrain::BellHeight(hill, 0.0f), 10.0f);
  EXPECT_NEAR(CityTerrain::BellHeight(hill, 100.0f), 5.0f, 1e-4f);
  EXPECT_FLOAT_EQ(CityTerrain::BellHeight(hill, 200.0f), 0.0f);
  EXPECT_FLOAT_EQ(CityTerrain::BellHeight(hill, 500.0f), 0.0f);
  CityLayout l;
  l.Hills = {hill};
  const CityTerrain t(l);
  // Steepest halfway out, flat at the top and at the foot.
  EXPECT_NEAR(t.SlopeAt({100.0f, 0.0f}), CityTerrain::BellSlope(hill), 1e-4f);
  EXPECT_LT(t.SlopeAt({1.0f, 0.0f}), 0.01f);
  EXPECT_LT(t.SlopeAt({199.0f, 0.0f}), 0.01f);
  EXPECT_NEAR((t.HeightAt({100.5f, 0.0f}) - t.HeightAt({99.5f, 0.0f})), -CityTerrain::BellSlope(hill), 1e-3f);
}

/// The steepest gradient anywhere a vehicle can drive: every hill's ground sampled every `step` metres
/// (the bells' own slope, and the change between neighbouring samples, which is what the ground's
/// triangles show the wheels); away from the hills the ground is flat.
float SteepestSlope(const CityLayout& l, float step) {
  const CityTerrain t(l);
  float steepest = 0.0f;
  for (const CityHill& hill : l.Hills) {
    for (float x = hill.Center.x - hill.Radius; x <= hill.Center.x + hill.Radius; x += step) {
      for (float z = hill.Center.y - hill.Radius; z <= hill.Center.y + hill.Radius; z += step) {
        const float y = t.HeightAt({x, z});
        steepest = std::max({steepest, t.SlopeAt({x, z}), std::fabs(t.HeightAt({x, z + step}) - y) / step,
                             std::fabs(t.HeightAt({x + step, z}) - y) / step});
      }
    }
  }
  return steepest;
}

TEST(TerrainSlope, EveryVehicleClimbsEverySlopeOfBothMaps) {
  for (const GeneratedMap* m : {&test::Wrenfield(), &test::Harbourside()}) {
    EXPECT_LE(SteepestSlope(m->Layout, 6.0f), kMaxHillSlope) << m->Layout.Name;
    // And off every hill, flat.
    const CityTerrain t(m->Layout);
    for (float x = -m->Layout.HalfSize(); x < m->Layout.HalfSize(); x += 97.0f)
      for (float z = -m->Layout.HalfSize(); z < m->Layout.HalfSize(); z += 97.0f) {
        bool onHill = false;
        for (const CityHill& h : m->Layout.Hills) onHill |= m->Layout.DistanceOnMap(CityRect::Around(h.Center, {0, 0}), {x, z}) < h.Radius;
        if (!onHill) {
          ASSERT_EQ(t.HeightAt({x, z}), 0.0f);
        }
      }
    EXPECT_FALSE(m->Layout.Hills.empty()) << m->Layout.Name;
  }
}

TEST(TerrainSlope, EveryRoadLiesFlat) {
  for (const GeneratedMap* m : {&test::Wrenfield(), &test::Harbourside()}) {
    const CityTerrain t(m->Layout);
    for (const CityRoad& r : m->Layout.Roads)
      for (float k : {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f})
        for (float side : {-0.5f, 0.5f}) {
          const Vector2 p = r.AlongX ? Vector2{r.Center.x + k * r.Length, r.Center.y + side * r.Width}
                                     : Vector2{r.Center.x + side * r.Width, r.Center.y + k * r.Length};
          ASSERT_EQ(t.HeightAt(p), 0.0f) << m->Layout.Name << " " << r.Name;
        }
  }
}

}  // namespace
}  // namespace sv
