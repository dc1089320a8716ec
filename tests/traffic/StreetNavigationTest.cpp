#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavQueryFilter.h"
#include "traffic/RoadSurfaceBuilder.h"
#include "traffic/StreetNavigation.h"

namespace sv::test {
namespace {

TEST(StreetWindowTest, KeepsTheSurfacesWhoseMiddleLiesInTheSquare) {
  NavGeometry g;
  g.AddTriangle({0, 0, 0}, {2, 0, 0}, {0, 0, 2}, NavArea::Road);           // middle (0.7, 0.7)
  g.AddTriangle({9, 0, 9}, {12, 0, 9}, {9, 0, 12}, NavArea::Pavement);     // middle (10, 10): on the edge
  g.AddTriangle({10, 0, -20}, {12, 0, -20}, {10, 0, -18}, NavArea::Road);  // outside on z
  const NavGeometry w = StreetNavigation::Window(g, {0, 0, 0}, 10.0f);
  ASSERT_EQ(w.TriangleCount(), 2);
  EXPECT_EQ(w.Areas[1], NavArea::Pavement);
}

/// A town of 150 m blocks, the street mesh following a watched position.
class StreetNavigationTest : public TrafficFixture {
 protected:
  StreetNavigation* streets = nullptr;
  Transform* player = nullptr;
  int changes = 0;
  void Build() {
    const RoadGraph town = Grid(6, 6, 150.0f);
    Make(Lanes(town), [](TrafficRuntimeSettings& s) { s.maxVehiclePoolSize = 5; });
    streets = runtime->GetGameObject().AddComponent<StreetNavigation>();
    streets->mapSurfaces.push_back(RoadSurfaceBuilder::Build(town));
    streets->windowHalfSize = 160.0f;
    streets->MeshChanged.Add([this] { ++changes; });
    StartUp();
    runtime->ClearMonitoredTransforms();
    player = Probe({-375, 0, -375});
    runtime->AddMonitoredTransform(player);
    changes = 0;  // the start-up watched the runtime's own place
  }
};

TEST_F(StreetNavigationTest, TheMeshFollowsThePlayerFromGridPointToGridPoint) {
  Build();
  Frames(1);
  ASSERT_NE(streets->Mesh(), nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(runtime->roadNavMesh, streets->Mesh());
  const Vector3 first = streets->WindowCentre();
  EXPECT_LE(std::abs(first.x - player->Position().x), streets->gridStep * 0.5f);
  // A street's pavement near the player is walkable; one 300 m away is not in this window.
  NavMeshHit hit;
  EXPECT_TRUE(streets->Mesh()->SamplePosition({-375, 0, -375}, 8.0f, NavQueryFilter::Walkways(), hit));
  EXPECT_FALSE(streets->Mesh()->SamplePosition({-375, 0, 0}, 8.0f, NavQueryFilter::Walkways(), hit));

  player->SetPosition({-375 + 40, 0, -375});  // still nearest the same grid point
  Frames(1);
  EXPECT_EQ(changes, 1);
  player->SetPosition({-375, 0, 0});
  Frames(1);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(streets->Mesh()->SamplePosition({-375, 0, 0}, 8.0f, NavQueryFilter::Walkways(), hit));
  EXPECT_EQ(runtime->roadNavMesh, streets->Mesh());
}

}  // namespace
}  // namespace sv::test
