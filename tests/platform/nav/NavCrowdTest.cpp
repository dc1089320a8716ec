/*
 * Walks small crowds along the pavements of a test street and checks arrival, spacing, speed and
 * refusals. Each test builds the mesh first and the crowd on top of it, adds agents, sets their
 * targets and then calls Update with a fixed step of 1/30 s. The mesh is declared before the crowd
 * so that it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "NavTestGeometry.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace sv::test {
namespace {

// A small agent radius leaves most of each 3 m pavement walkable. With 32 m tiles the 40 m street
// spans more than one, so walkers also cross a tile border.
std::unique_ptr<NavMesh> PavementMesh() {
  NavMeshSettings people;
  people.AgentRadius = 0.3f;
  people.CellSize = 0.2f;
  people.TileSize = 32.0f;
  return NavMesh::Build(Street(40.0f), people);
}

TEST(NavCrowdTest, WalkersReachTheirTargetsAlongThePavement) {
  auto mesh = PavementMesh();
  NavCrowd crowd(*mesh, 8, 0.5f, NavQueryFilter::Walkways());
  const int a = crowd.AddAgent({6.5f, 0.15f, -18});
  const int b = crowd.AddAgent({-6.5f, 0.15f, 18});
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(crowd.ActiveAgentCount(), 2);
  ASSERT_TRUE(crowd.SetTarget(a, {6.5f, 0.15f, 18}));
  ASSERT_TRUE(crowd.SetTarget(b, {-6.5f, 0.15f, -18}));
  EXPECT_GT(crowd.RemainingDistance(a), 30.0f);
  NavMeshHit hit;
  // 1200 frames are 40 s; the 36 m walk takes about 26 s at the top speed of 1.4 m/s checked
  // below.
  for (int frame = 0; frame < 40 * 30; ++frame) {
    crowd.Update(1.0f / 30.0f);
    for (int id : {a, b}) {
      // Never on the carriageway.
      ASSERT_GT(std::abs(crowd.Position(id).x), 5.0f - 0.01f) << "frame " << frame;
      ASSERT_LE(crowd.Velocity(id).Magnitude(), 1.4f + 1e-3f);
    }
  }
  EXPECT_NEAR(crowd.Position(a).z, 18.0f, 0.5f);
  EXPECT_NEAR(crowd.Position(b).z, -18.0f, 0.5f);
  EXPECT_LT(crowd.RemainingDistance(a), 0.5f);
}

TEST(NavCrowdTest, WalkersMeetingHeadOnKeepApart) {
  auto mesh = PavementMesh();
  NavCrowd crowd(*mesh, 8, 0.5f, NavQueryFilter::Walkways());
  const int a = crowd.AddAgent({6.5f, 0.15f, -10});
  const int b = crowd.AddAgent({6.5f, 0.15f, 10});
  crowd.SetTarget(a, {6.5f, 0.15f, 10});
  crowd.SetTarget(b, {6.5f, 0.15f, -10});
  float closest = 1e9f;
  // 30 s for 20 m, which takes about 14 s unhindered and leaves time to step aside.
  for (int frame = 0; frame < 30 * 30; ++frame) {
    crowd.Update(1.0f / 30.0f);
    closest = std::min(closest, Vector3::Distance(crowd.Position(a), crowd.Position(b)));
  }
  EXPECT_GT(closest, 0.5f);
  EXPECT_NEAR(crowd.Position(a).z, 10.0f, 1.0f);
  EXPECT_NEAR(crowd.Position(b).z, -10.0f, 1.0f);
}

TEST(NavCrowdTest, AgentsOffTheWalkwaysOrBeyondTheCrowdAreRefused) {
  auto mesh = PavementMesh();
  NavCrowd crowd(*mesh, 2, 0.5f, NavQueryFilter::Walkways());
  EXPECT_EQ(crowd.AddAgent({0, 0, 0}), -1);  // the middle of the carriageway
  EXPECT_EQ(crowd.AddAgent({60, 0, 0}), -1);
  const int a = crowd.AddAgent({6.5f, 0.15f, 0});
  const int b = crowd.AddAgent({-6.5f, 0.15f, 0});
  // This spot is on the pavement; it is refused because both places in the crowd are taken.
  EXPECT_EQ(crowd.AddAgent({6.5f, 0.15f, 5}), -1);
  EXPECT_FALSE(crowd.SetTarget(a, {0, 0, 0}));
  crowd.RemoveAgent(b);
  EXPECT_FALSE(crowd.IsActive(b));
  EXPECT_EQ(crowd.ActiveAgentCount(), 1);
  // Removing b freed a place, so adding works again.
  EXPECT_GE(crowd.AddAgent({-6.5f, 0.15f, 5}), 0);
}

}  // namespace
}  // namespace sv::test
