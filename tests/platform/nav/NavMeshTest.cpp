/*
 * Builds meshes from flat rectangles and asks them for nearest points, closest edges and paths.
 * The filter passed to each query decides which areas count, so the same spot can give different
 * answers. Expected positions follow from the rectangles' coordinates, with tolerances for the
 * cell grid and for the border that the agent radius takes off.
 */
#include <gtest/gtest.h>

#include "NavTestGeometry.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace sv::test {
namespace {

TEST(NavMeshTest, SamplesTheNearestPointWithinTheRadiusOnly) {
  auto mesh = NavMesh::Build(Street());
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->PolygonCount(), 0);
  NavMeshHit hit;
  ASSERT_TRUE(mesh->SamplePosition({1, 0.5f, 3}, 1.0f, NavQueryFilter::All(), hit));
  EXPECT_NEAR(hit.Position.x, 1.0f, 0.3f);
  EXPECT_NEAR(hit.Position.z, 3.0f, 0.3f);
  EXPECT_NEAR(hit.Position.y, 0.0f, 0.45f);  // the mesh floats up to a cell above the road
  EXPECT_FALSE(mesh->SamplePosition({1, 10.0f, 3}, 1.0f, NavQueryFilter::All(), hit));
  // hit still held the earlier success, so a failed query has to reset it.
  EXPECT_FALSE(hit.Hit);
  EXPECT_FALSE(mesh->SamplePosition({30, 0, 3}, 5.0f, NavQueryFilter::All(), hit));
}

TEST(NavMeshTest, TheRoadOnlyFilterKeepsToTheCarriageway) {
  auto mesh = NavMesh::Build(Street());
  NavMeshHit hit;
  // In the middle of the right-hand pavement the carriageway is 1.5 m away.
  EXPECT_FALSE(mesh->SamplePosition({6.5f, 0.2f, 0}, 1.0f, NavQueryFilter::RoadOnly(), hit));
  EXPECT_TRUE(mesh->SamplePosition({6.5f, 0.2f, 0}, 1.0f, NavQueryFilter::Walkways(), hit));
  // The wider radius reaches the carriageway, but the point returned has to lie on the road side
  // of the kerb at x = 5, give or take 0.05.
  ASSERT_TRUE(mesh->SamplePosition({6.5f, 0.2f, 0}, 2.5f, NavQueryFilter::RoadOnly(), hit));
  EXPECT_LE(hit.Position.x, 5.05f);
}

TEST(NavMeshTest, TheClosestEdgeCountsTheBorderOfLeftOutAreas) {
  auto mesh = NavMesh::Build(Street());
  NavMeshHit hit;
  // For cars the kerb is the edge; for everyone the outer border, eroded by the agent radius.
  ASSERT_TRUE(mesh->FindClosestEdge({3, 0.1f, 0}, NavQueryFilter::RoadOnly(), hit));
  EXPECT_NEAR(hit.Position.x, 5.0f, 0.3f);
  EXPECT_NEAR(hit.Distance, 2.0f, 0.3f);
  // The normal points from the edge back into the permitted area, here towards -x; on the other
  // side of the street it flips to +x.
  EXPECT_NEAR(hit.Normal.x, -1.0f, 0.05f);
  EXPECT_FLOAT_EQ(hit.Normal.y, 0.0f);
  ASSERT_TRUE(mesh->FindClosestEdge({3, 0.1f, 0}, NavQueryFilter::All(), hit));
  // The accepted range of 6.9 to 7.6 excludes the kerb at 5, which is no edge once pavements are
  // allowed.
  EXPECT_NEAR(hit.Position.x, 7.25f, 0.35f);
  ASSERT_TRUE(mesh->FindClosestEdge({-3, 0.1f, 0}, NavQueryFilter::RoadOnly(), hit));
  EXPECT_NEAR(hit.Normal.x, 1.0f, 0.05f);
}

TEST(NavMeshTest, NoEdgeWithinTheSearchRadiusIsNoEdge) {
  NavGeometry square;
  AddRect(square, -100, -100, 100, 100, 0, NavArea::Road);
  auto mesh = NavMesh::Build(square);
  NavMeshHit hit;
  // The border is 100 m from the centre, less the agent radius: out of reach at 30 m, within it at
  // 120 m.
  EXPECT_FALSE(mesh->FindClosestEdge({0, 0, 0}, NavQueryFilter::RoadOnly(), hit, 30.0f));
  EXPECT_TRUE(mesh->FindClosestEdge({0, 0, 0}, NavQueryFilter::RoadOnly(), hit, 120.0f));
  EXPECT_NEAR(hit.Distance, 99.5f, 1.0f);
}

TEST(NavMeshTest, PathsTurnCornersAndReportAnUnreachableGoal) {
  // An L: a street north, then east, and a separate island.
  NavGeometry g;
  AddRect(g, -4, 0, 4, 60, 0, NavArea::Road);
  // Overlaps the first rectangle between z = 52 and 60, which joins the two. The third starts 20 m
  // beyond the eastern end, too far to connect.
  AddRect(g, -4, 52, 60, 60, 0, NavArea::Road);
  AddRect(g, 80, 0, 90, 10, 0, NavArea::Road);
  auto mesh = NavMesh::Build(g);
  NavPath path = mesh->CalculatePath({0, 0, 2}, {58, 0, 56}, NavQueryFilter::RoadOnly());
  ASSERT_TRUE(path.Complete);
  // Start, bend and goal make at least three corners. The inside of the bend is at x = 4, z = 52,
  // so the second corner must fall near it.
  ASSERT_GE(path.Corners.size(), 3u);
  EXPECT_NEAR(path.Corners.front().z, 2.0f, 0.5f);
  EXPECT_NEAR(path.Corners.back().x, 58.0f, 0.5f);
  // The corner is cut at the inside of the bend, not through the missing block.
  EXPECT_GT(path.Corners[1].z, 50.0f);
  EXPECT_LT(path.Corners[1].x, 5.0f);

  NavPath island = mesh->CalculatePath({0, 0, 2}, {85, 0, 5}, NavQueryFilter::RoadOnly());
  // A goal on the mesh without a connection gives a partial path: corners, but not Complete. A
  // goal off the mesh, as below, gives no corners at all, so callers have to tell the two apart.
  EXPECT_FALSE(island.Complete);
  EXPECT_FALSE(island.Corners.empty());
  EXPECT_TRUE(mesh->CalculatePath({0, 0, 2}, {200, 0, 5}, NavQueryFilter::RoadOnly()).Corners.empty());
}

TEST(NavMeshTest, LongRoadsSpanSeveralTilesThatJoinUp) {
  NavMeshSettings settings;
  settings.TileSize = 32.0f;
  auto mesh = NavMesh::Build(Street(300.0f), settings);
  // 300 m in tiles of 32 m is 9.4, hence at least ten. A path over the whole length only completes
  // if neighbouring tiles are linked.
  EXPECT_GE(mesh->TileCount(), 10);
  NavPath path = mesh->CalculatePath({0, 0, -145}, {0, 0, 145}, NavQueryFilter::RoadOnly());
  EXPECT_TRUE(path.Complete);
  ASSERT_FALSE(path.Corners.empty());
  EXPECT_NEAR(path.Corners.back().z, 145.0f, 0.5f);
}

TEST(NavMeshTest, AnEmptyOrSteepSurfaceGivesAMeshThatAnswersNothing) {
  NavGeometry wall;
  // An upright square in the plane z = 0, too steep to walk on.
  wall.AddQuad({0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, NavArea::Road);
  for (const NavGeometry& g : {NavGeometry{}, wall}) {
    auto mesh = NavMesh::Build(g);
    // Even with nothing walkable the result is a mesh and not null; its queries report false or an
    // empty path.
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->PolygonCount(), 0);
    NavMeshHit hit;
    EXPECT_FALSE(mesh->SamplePosition({5, 5, 0}, 10.0f, NavQueryFilter::All(), hit));
    EXPECT_FALSE(mesh->FindClosestEdge({5, 5, 0}, NavQueryFilter::All(), hit));
    EXPECT_TRUE(mesh->CalculatePath({0, 0, 0}, {1, 0, 1}, NavQueryFilter::All()).Corners.empty());
  }
}

TEST(NavMeshTest, BadTrianglesAndSettingsAreLoggedAndLeftOut) {
  LogCapture log;
  NavGeometry g = Street();
  // Index 999 is far past the street's few vertices. The matching area entry keeps one area per
  // triangle.
  g.Triangles.insert(g.Triangles.end(), {0, 1, 999});
  g.Areas.push_back(NavArea::Road);
  NavMeshSettings settings;
  settings.CellSize = -1.0f;
  auto mesh = NavMesh::Build(g, settings);
  EXPECT_GT(mesh->PolygonCount(), 0);
  EXPECT_EQ(log.Count("1 triangles with bad vertices"), 1);
  EXPECT_EQ(log.Count("settings out of range"), 1);
  // Only the default cell size is accepted in place of the negative one, which is why the build
  // above still yields polygons.
  EXPECT_FLOAT_EQ(NavMeshBuilder::Checked(settings).CellSize, NavMeshSettings{}.CellSize);
}

}  // namespace
}  // namespace sv::test
