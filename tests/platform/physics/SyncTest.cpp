// The world follows the transforms it hears move, and only those: moves through parents, re-parenting,
// bodies that leave and rejoin the world, and colliders changing hands between bodies.

#include "PhysicsFixture.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace sv::test {
namespace {

class SyncTest : public PhysicsFixture {
 protected:
  /// The name of the first collider a ray straight down through (x, z) meets, or "none".
  std::string Below(float x, float z) {
    RaycastHit hit;
    if (!world.Raycast({x, 50, z}, {0, -1, 0}, &hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
      return "none";
    return hit.collider->GetGameObject().Name();
  }
};

TEST_F(SyncTest, ACollidersGrandparentMovedTwiceBetweenQueriesPutsItWhereItEnds) {
  GameObject* town = scene.CreateGameObject("Town");
  GameObject* block = scene.CreateGameObject("Block", &town->GetTransform());
  GameObject* wall = scene.CreateGameObject("Wall", &block->GetTransform());
  wall->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  Steps(1);
  ASSERT_EQ(Below(0, 0), "Wall");
  town->GetTransform().SetPosition({10, 0, 0});
  town->GetTransform().SetPosition({20, 0, 0});
  EXPECT_EQ(Below(0, 0), "none");
  EXPECT_EQ(Below(10, 0), "none");
  EXPECT_EQ(Below(20, 0), "Wall");
  // Re-parented under a transform elsewhere, keeping its local place.
  GameObject* other = scene.CreateGameObject("Other");
  other->GetTransform().SetPosition({0, 0, 30});
  wall->GetTransform().SetParent(&other->GetTransform(), false);
  EXPECT_EQ(Below(20, 0), "none");
  EXPECT_EQ(Below(0, 30), "Wall");
}

TEST_F(SyncTest, AKinematicBodyThatTouchesNothingIsOutOfTheWorldUntilItTouchesAgain) {
  Ground();
  GameObject* car = Box("Car", {0, 1, 0});
  auto* body = car->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  Steps(1);
  ASSERT_EQ(Below(0, 0), "Car");
  body->SetDetectCollisions(false);
  Steps(1);
  EXPECT_EQ(Below(0, 0), "Ground");
  // Moved while out: no query sees it anywhere, and it comes back where it then stands.
  car->GetTransform().SetPosition({8, 1, 0});
  Steps(1);
  EXPECT_EQ(Below(8, 0), "Ground");
  body->SetDetectCollisions(true);
  EXPECT_EQ(Below(8, 0), "Car");
  EXPECT_EQ(Below(0, 0), "Ground");
  // Back in, it carries a box again.
  GameObject* box = Box("Box", {8, 3, 0});
  Steps(50);
  EXPECT_NEAR(box->GetTransform().Position().y, 2.0f, 0.05f);
}

TEST_F(SyncTest, ABodyAddedAboveStaticCollidersCarriesThemAndGivesThemBackWhenItGoes) {
  Ground();
  GameObject* crate = scene.CreateGameObject("Crate");
  crate->GetTransform().SetPosition({0, 5, 0});
  GameObject* lid = scene.CreateGameObject("Lid", &crate->GetTransform());
  lid->AddComponent<BoxCollider>();
  GameObject* elsewhere = Box("Elsewhere", {6, 0.5f, 0}, false);
  Steps(1);
  auto* body = crate->AddComponent<Rigidbody>();
  Steps(100);
  // The lid fell with its new body; the other static stayed out of it.
  EXPECT_NEAR(lid->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(elsewhere->GetTransform().Position().y, 0.5f, 1e-6f);
  Destroy(body);
  Steps(1);
  crate->GetTransform().SetPosition({0, 0.5f, 12});
  EXPECT_EQ(Below(0, 12), "Lid");
  Steps(20);
  EXPECT_NEAR(lid->GetTransform().Position().y, 0.5f, 1e-6f) << "static again: nothing moves it";
}

}  // namespace
}  // namespace sv::test
