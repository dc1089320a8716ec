/*
 * Sets up three solid boxes and a trigger box in a row along the positive x axis, then checks what
 * rays, lines, sphere casts and overlaps report about them. The row is built anew before each
 * test, so a test can move a box without disturbing the next. Queries go straight to the fixture's
 * world, except in one test that uses the static Physics functions and must reach the same boxes.
 * A second fixture holds a huge ground box for many short downward rays.
 */
#include "PhysicsFixture.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace sv::test {
namespace {

class QueryTest : public PhysicsFixture {
 protected:
  int road = Layers::NameToLayer("Road");
  int buildings = Layers::NameToLayer("Buildings");
  GameObject* near = nullptr;
  GameObject* middle = nullptr;
  GameObject* far = nullptr;
  GameObject* zone = nullptr;

  void SetUp() override {
    near = Box("Near", {5, 0, 0}, false);
    near->SetLayer(road);
    middle = Box("Middle", {10, 0, 0}, false);
    middle->SetLayer(buildings);
    far = Box("Far", {15, 0, 0}, true);
    far->SetLayer(road);
    // Far is the box made with a Rigidbody, so hits on a body and on a static collider can be
    // compared. Without gravity it stays on the axis.
    far->GetComponent<Rigidbody>()->SetUseGravity(false);
    // The trigger's front face is at x = 1.5, ahead of Near's at 4.5: a ray that includes triggers
    // meets it first, one that ignores them goes on to Near.
    zone = Box("Zone", {2, 0, 0}, false);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  }
};

TEST_F(QueryTest, RaycastHitsTheNearestColliderOnTheMask) {
  struct Case {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // null: no hit
    float distance;
  };
  const uint32_t roadMask = 1u << road, buildingMask = 1u << buildings;
  const Case cases[] = {
      {Physics::AllLayers, QueryTriggerInteraction::Ignore, "Near", 4.5f},
      {Physics::AllLayers, QueryTriggerInteraction::Collide, "Zone", 1.5f},
      {buildingMask, QueryTriggerInteraction::Collide, "Middle", 9.5f},
      {roadMask & ~(1u << 0), QueryTriggerInteraction::Collide, "Near", 4.5f},
      {0u, QueryTriggerInteraction::Collide, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected : "none");
    RaycastHit hit;
    // The direction has length 2 but distances are expected in metres: Near's face at 5 - 0.5 must
    // come back as 4.5, not 2.25.
    const bool found = world.Raycast({0, 0, 0}, {2, 0, 0}, &hit, 100.0f, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    // On a miss there is no collider to look at, so the checks below must be skipped.
    if (!found) continue;
    EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  }
}

TEST_F(QueryTest, MaxDistanceAndRaycastAllOrder) {
  // Near's face is at 4.5, so a 4 m ray ends short of it. A caller that needs no details may pass
  // null for the hit.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, nullptr, 4.0f, Physics::AllLayers,
                             QueryTriggerInteraction::Ignore));
  const auto hits =
      world.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Near");
  EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "Middle");
  EXPECT_EQ(hits[2].collider->GetGameObject().Name(), "Far");
  // A hit names the body its collider belongs to, and null for a static collider such as Near.
  EXPECT_EQ(hits[2].rigidbody, far->GetComponent<Rigidbody>());
  EXPECT_EQ(hits[0].rigidbody, nullptr);
  RaycastHit line;
  // The line runs backwards and meets Far's rear face at 15.5. The one below ends at 16, half a
  // metre too early, so a linecast must not look past its end point.
  EXPECT_TRUE(world.Linecast({20, 0, 0}, {12, 0, 0}, &line, Physics::AllLayers));
  EXPECT_EQ(line.collider->GetGameObject().Name(), "Far");
  EXPECT_FALSE(world.Linecast({20, 0, 0}, {16, 0, 0}, nullptr, Physics::AllLayers));
}

TEST_F(QueryTest, StaticQueriesUseTheCurrentScenesWorld) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit, 100.0f, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
  Physics::IgnoreLayerCollision(road, buildings);
  // The pair was set as (road, buildings) and is read back swapped, through the fixture's world.
  EXPECT_TRUE(world.GetIgnoreLayerCollision(buildings, road));
}

TEST_F(QueryTest, SphereCastAndOverlapSphere) {
  RaycastHit hit;
  // A sphere of 1 m passing 1.2 m beside the axis still clips the 1 m boxes.
  ASSERT_TRUE(world.SphereCast({0, 1.2f, 0}, 1.0f, {1, 0, 0}, &hit, 100.0f, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
  EXPECT_FALSE(world.Raycast({0, 1.2f, 0}, {1, 0, 0}, nullptr, 100.0f, Physics::AllLayers));

  // The sphere spans x = 5.3 to 9.7, while Near ends at 5.5 and Middle starts at 9.5, so it dips
  // 0.2 m into both. With radius 1 it spans 6.5 to 8.5 and lies in the gap.
  auto found = world.OverlapSphere({7.5f, 0, 0}, 2.2f, Physics::AllLayers, QueryTriggerInteraction::Ignore);
  ASSERT_EQ(found.size(), 2u);
  found = world.OverlapSphere({7.5f, 0, 0}, 2.2f, 1u << buildings);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->GetGameObject().Name(), "Middle");
  EXPECT_TRUE(world.OverlapSphere({7.5f, 0, 0}, 1.0f).empty());
}

TEST_F(QueryTest, MovedStaticColliderIsFoundWhereItNowIs) {
  // No step runs between the move and the query, so the query itself has to take in the new
  // position.
  near->GetTransform().SetPosition({5, 20, 0});
  RaycastHit hit;
  ASSERT_TRUE(
      world.Raycast({0, 0, 0}, {1, 0, 0}, &hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Middle");
  ASSERT_TRUE(world.Raycast({5, 30, 0}, {0, -1, 0}, &hit, 100.0f, Physics::AllLayers));
  EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.y, 20.5f, 1e-3f);
}

TEST_F(QueryTest, ABatchSyncsMovesOnceWhenItOpens) {
  auto firstHit = [&] {
    RaycastHit hit;
    world.Raycast({0, 0, 0}, {1, 0, 0}, &hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    return hit.collider ? hit.collider->GetGameObject().Name() : std::string("none");
  };
  near->GetTransform().SetPosition({5, 20, 0});
  {
    PhysicsWorld::QueryBatch batch(world);
    EXPECT_EQ(firstHit(), "Middle") << "a move made before the batch is seen";
    near->GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(firstHit(), "Middle") << "inside the batch nothing is synced again";
  }
  // The batch closed with the braces, so this query takes in the move back to x = 5.
  EXPECT_EQ(firstHit(), "Near");
}

}  // namespace
}  // namespace sv::test

namespace sv::test {
namespace {

class LargeGroundQueryTest : public PhysicsFixture {};

// Wheel-length rays onto a map-sized ground box: the default ray test of large boxes loses many of these.
TEST_F(LargeGroundQueryTest, ShortDownwardRaysAlwaysHitAHugeGroundBox) {
  Ground({4000, 1, 4000});
  int misses = 0;
  for (int i = 0; i < 400; ++i) {
    // The origins run from x = -1900 to 1890.5 and z = 1500 to -1412.7, inside the 4000 m box, at
    // heights of 0.8 to 0.947 m, so a 2 m ray always has ground within reach.
    const Vector3 origin{-1900.0f + 9.5f * static_cast<float>(i), 0.8f + 0.003f * static_cast<float>(i % 50),
                         1500.0f - 7.3f * static_cast<float>(i)};
    RaycastHit hit;
    if (!world.Raycast(origin, Vector3::down(), &hit, 2.0f, Physics::AllLayers,
                       QueryTriggerInteraction::Ignore)) {
      ++misses;
    } else {
      EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << "at x " << origin.x << ", z " << origin.z;
      EXPECT_NEAR(hit.distance, origin.y, 0.01f);
    }
  }
  EXPECT_EQ(misses, 0);
}

}  // namespace
}  // namespace sv::test
