#include <gtest/gtest.h>

#include "TestRoadGraphs.h"
#include "platform/nav/NavMesh.h"
#include "traffic/RoadSurfaceBuilder.h"

namespace sv::test {
namespace {

TEST(RoadSurfaceTest, StreetsPavementsAndCrossingsMakeAMeshForCarsAndPeople) {
  // A 3 x 3 grid, 100 m blocks, one 3.5 m lane each way: carriageways 7 m wide.
  const NavGeometry g = RoadSurfaceBuilder::Build(Grid(3, 3, 100.0f));
  auto mesh = NavMesh::Build(g);
  ASSERT_GT(mesh->PolygonCount(), 0);
  NavMeshHit hit;
  const NavQueryFilter cars = NavQueryFilter::RoadOnly(), people = NavQueryFilter::Walkways();
  // The middle of a street, its pavement and a crossing by the middle junction.
  EXPECT_TRUE(mesh->SamplePosition({-50, 0, 0}, 0.5f, cars, hit));
  EXPECT_FALSE(mesh->SamplePosition({-50, 0, 0}, 0.5f, people, hit));
  EXPECT_TRUE(mesh->SamplePosition({-50, 0.15f, 5.0f}, 0.5f, people, hit));
  EXPECT_FALSE(mesh->SamplePosition({-50, 0.15f, 5.0f}, 0.5f, cars, hit));
  EXPECT_TRUE(mesh->SamplePosition({-5.0f, 0, 0}, 0.5f, people, hit));
  EXPECT_TRUE(mesh->SamplePosition({-5.0f, 0, 0}, 0.5f, cars, hit));
  // Cars find their way across the grid; so do people, over the crossings.
  EXPECT_TRUE(mesh->CalculatePath({-100, 0, -100}, {100, 0, 100}, cars).Complete);
  EXPECT_TRUE(mesh->CalculatePath({-50, 0.15f, 5}, {50, 0.15f, -5}, people).Complete);
  // For cars the kerb is the edge of the road.
  ASSERT_TRUE(mesh->FindClosestEdge({-50, 0, 1}, cars, hit));
  EXPECT_NEAR(hit.Position.z, 3.5f, 0.4f);
}

}  // namespace
}  // namespace sv::test
