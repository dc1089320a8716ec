/*
 * Builds flee paths on small road meshes and checks the points on success and the exact reason on
 * failure. The builder needs ground that its rays can hit and a mesh that it can sample, and the
 * failure tests leave one out or shape it to stop the build at a chosen stage.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "traffic/FleePathBuilder.h"

namespace sv::test {
namespace {

/// A road surface from x0 to x1 running north for 1 km, on a ground the rays can hit.
class FleePathTest : public ::testing::Test {
 protected:
  Scene scene;
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  TrafficRuntimeSettings s;

  void Ground() {
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({3000, 1, 3000});
    // A frame must run so that the physics world knows the new collider before the builder casts
    // its rays.
    scene.Frame(0.02f);
  }
  static std::unique_ptr<NavMesh> Road(float x0, float x1, float z0 = -500, float z1 = 500) {
    NavGeometry g;
    g.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, NavArea::Road);
    return NavMesh::Build(g);
  }
  // Expects the build to fail and returns its reason; points gathered before the failure go to the
  // optional argument.
  std::string Fail(const NavMesh* mesh, Vector3 start, std::vector<Vector3>* points = nullptr) {
    std::vector<Vector3> path;
    std::string why;
    EXPECT_FALSE(FleePathBuilder::Build(mesh, NavQueryFilter::RoadOnly(), s, start, {0, 0, 1}, path, &why));
    if (points) *points = path;
    return why;
  }
};

TEST_F(FleePathTest, PointsRunAThirdOfTheWayAcrossFromTheLeftEdgeAStepApart) {
  Ground();
  auto mesh = Road(-5, 5);
  s.pointsToGenerate = 20;
  std::vector<Vector3> path;
  // The start is at x = 2, yet the points are expected near -4.5 + 9 * 0.35 = -1.35, so the start
  // does not set the line.
  ASSERT_TRUE(FleePathBuilder::Build(mesh.get(), NavQueryFilter::RoadOnly(), s, {2, 0, -400}, {0, 0, 1}, path));
  ASSERT_EQ(path.size(), 20u);
  // The mesh keeps half a metre off its outer edge: its edges lie at -4.5 and 4.5.
  for (const Vector3& p : path) EXPECT_NEAR(p.x, -4.5f + 9.0f * 0.35f, 0.4f);
  for (size_t i = 1; i < path.size(); ++i) EXPECT_NEAR(path[i].z - path[i - 1].z, 10.0f, 1.0f);
}

TEST_F(FleePathTest, EachFailureSaysWhereItStopped) {
  auto square = Road(-400, 400, -400, 400);  // no edge within reach of its middle
  auto strip = Road(-2, 2);                  // 2 m of mesh (-1..1), narrower than a road may be
  const struct {
    const char* text;
    bool ground;
    const NavMesh* mesh;
    // The side picks the search: right of the middle the replacement edge is sought, left of it
    // the other edge.
    float startX;
    // A step of 3 leaves the strip at once, while 0.25 stays on it until the five attempts run
    // out.
    float increment;
    int attempts;
  } cases[] = {
      {"initialCheck raycast failed!", false, strip.get(), 0, 5, 10},
      {"initialCheck navmesh sample failed!", true, nullptr, 0, 5, 10},
      {"initialCheck navmesh failed to find closest near edge!", true, square.get(), 0, 5, 10},
      {"Replacement edge search failed to sample the navmesh, you probably need to reduce "
       "moveToOtherSideOfRoadIncrement",
       true, strip.get(), 0.8f, 3, 10},
      {"Failed to find replacement edge after 5 attempts", true, strip.get(), 0.8f, 0.25f, 5},
      {"Other edge search failed to sample the navmesh, you probably need to reduce moveToOtherSideOfRoadIncrement",
       true, strip.get(), -0.8f, 3, 10},
      {"Failed to find other edge after 5 attempts", true, strip.get(), -0.8f, 0.25f, 5},
  };
  // Ground is added once and stays, so the case without it has to come first in the table.
  bool grounded = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.ground && !grounded) {
      Ground();
      grounded = true;
    }
    s.moveToOtherSideOfRoadIncrement = c.increment;
    s.otherEdgeCheckAttempts = c.attempts;
    // Each case runs twice to show that this setting alone controls the log and that the logged
    // text equals the reason.
    s.logWhenPathGenerationFails = false;
    LogCapture quiet;
    EXPECT_EQ(Fail(c.mesh, {c.startX, 0, 0}), c.text);
    EXPECT_TRUE(quiet.Entries().empty());
    s.logWhenPathGenerationFails = true;
    LogCapture log;
    Fail(c.mesh, {c.startX, 0, 0});
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, c.text);
  }
}

TEST_F(FleePathTest, AFailedBuildKeepsThePointsFoundSoFar) {
  Ground();
  auto mesh = Road(-5, 5, -500, -300);
  // 100 points 10 m apart would need about 1 km, but the road ends 100 m north of the start, so
  // roughly ten are found.
  s.pointsToGenerate = 100;
  std::vector<Vector3> points;
  EXPECT_EQ(Fail(mesh.get(), {0, 0, -400}, &points), "initialCheck navmesh sample failed!");
  EXPECT_GT(points.size(), 5u);
  EXPECT_LT(points.size(), 20u);
}

}  // namespace
}  // namespace sv::test
