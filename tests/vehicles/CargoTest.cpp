// Cargo on the trailer bed through Bullet: a random layout spawned with the trailer's motion, riding
// on the bed, replaced on respawn, and gone with a repair or when the trailer is hidden.

#include <vector>

#include "TrailerFixture.h"
#include "platform/core/Random.h"
#include "vehicles/ParentOnEnter.h"
#include "vehicles/RandomItemSpawner.h"

namespace sv::test {
namespace {

/// A 0.5 m crate of 40 kg on the cargo layer.
GameObject* MakeCrate(Scene& scene, Transform* parent) {
  GameObject* crate = scene.CreateGameObject("Crate", parent);
  crate->SetLayer(Layers::NameToLayer("CargoItems"));
  crate->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  crate->AddComponent<Rigidbody>()->SetMass(40.0f);
  crate->AddComponent<ParentOnEnter>();
  return crate;
}

// Fixture with a towed trailer that carries one cargo layout. StartWithCargo has to run first,
// since it fills the spawner list that Items reads; it places no crates itself, so the tests call
// RespawnTrailerItems for that.
class Cargo : public TrailerGame {
 protected:
  std::vector<RandomItemSpawner*> spawners;

  /// One layout of two spawn points just above the bed; the second is stretched to twice the width.
  void StartWithCargo(int id = 1) {
    StartTowing(id, [&] {
      TrailerController& trailer = Trailer();
      // The collider's centre plus 0.6 m is taken as the top of the bed. A crate is 0.25 m from
      // centre to bottom, so spawning 0.35 m above that leaves a 0.1 m drop and keeps it from
      // starting inside the bed.
      const float bedTop = trailer.GetGameObject().GetComponent<BoxCollider>()->Center().y + 0.6f;
      for (float x : {-0.5f, 0.5f}) {
        GameObject* point = game.scene.CreateGameObject("Spawn", &trailer.GetTransform());
        point->GetTransform().SetLocalPosition({x, bedTop + 0.35f, 0.0f});
        auto* spawner = point->AddComponent<RandomItemSpawner>();
        // PossibleSpawns holds functions that build an item, so with one entry the random choice
        // is fixed.
        spawner->PossibleSpawns.push_back(MakeCrate);
        spawners.push_back(spawner);
      }
      // The stretched crate is 1 m wide and reaches from x = 0 to 1, while the other ends at
      // -0.25, so the two do not overlap when they appear.
      spawners[1]->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
      trailer.ItemSpawnerGroups = {ItemSpawnerGroups{{spawners[0], spawners[1]}}};
    });
  }
  std::vector<GameObject*> Items() {
    std::vector<GameObject*> out;
    for (RandomItemSpawner* s : spawners)
      for (const Ref<GameObject>& item : s->ActiveItems)
        if (item) out.push_back(item.Get());
    return out;
  }
  // Counts crates in the scene rather than in the spawners' lists, so a crate that was dropped
  // from a list but left in the world still shows up.
  int LiveCrates() {
    int n = 0;
    for (ParentOnEnter* p : game.scene.FindObjectsOfType<ParentOnEnter>(true)) n += !p->IsDestroyed();
    return n;
  }
};

TEST_F(Cargo, RespawnOnAMovingTrailerGivesEachItemTheTrailersVelocityAndItRides) {
  StartWithCargo();
  Drive(1.0f);
  Seconds(3.0f);
  const Vector3 velocity = TrailerBody().Velocity();
  // The trailer must really be moving, or crates spawned at rest would pass the comparison below.
  ASSERT_GT(velocity.Magnitude(), 5.0f);

  vehicles->RespawnTrailerItems(nullptr);
  ASSERT_EQ(Items().size(), 2u);
  // No frame runs between the respawn and this check, so the crates still have the velocity they
  // were given, before contact with the bed can change it.
  for (GameObject* item : Items()) {
    EXPECT_LT(Vector3::Distance(item->GetComponent<Rigidbody>()->Velocity(), velocity), 1e-4f);
    EXPECT_LT(Vector3::Distance(item->GetComponent<Rigidbody>()->AngularVelocity(),
                                TrailerBody().AngularVelocity()),
              1e-4f);
  }

  // Easing off changes the trailer's speed, which tests whether the crates stay put instead of
  // merely starting at the right velocity.
  Drive(0.4f);
  Seconds(2.0f);
  for (GameObject* item : Items()) {
    const Vector3 local = Trailer().GetTransform().InverseTransformPoint(item->GetTransform().Position());
    EXPECT_LT(std::fabs(local.z), 1.5f) << "the crate slid off the bed";
    EXPECT_TRUE(item->GetComponent<ParentOnEnter>()->IsTrailerParent);
    EXPECT_EQ(item->GetComponent<ParentOnEnter>()->ActiveParent.Get(), &Trailer().GetTransform());
  }
}

TEST_F(Cargo, CargoJumpsWithTheTrailerWhenTheVehicleWrapsAround) {
  StartWithCargo();
  vehicles->RespawnTrailerItems(nullptr);
  Drive(0.5f);
  Seconds(2.0f);
  // The crates must have settled and taken the trailer as parent before the jump, since that link
  // is what the test is about.
  for (GameObject* item : Items()) ASSERT_TRUE(item->GetComponent<ParentOnEnter>()->IsTrailerParent);
  vehicles->SeamlessTeleportVehicle({-400.0f, 0.0f, 0.0f});
  Seconds(1.0f);
  for (GameObject* item : Items()) {
    // Measured in the trailer's own space: a crate left behind by the teleport would be hundreds
    // of metres off, not within 1.5 m.
    const Vector3 local = Trailer().GetTransform().InverseTransformPoint(item->GetTransform().Position());
    EXPECT_LT(std::fabs(local.x), 1.5f);
    EXPECT_LT(std::fabs(local.z), 1.5f);
    EXPECT_TRUE(item->GetComponent<ParentOnEnter>()->IsTrailerParent);
  }
}

TEST_F(Cargo, ItemsStartAtTheirPointFacingItsForwardAndTakeItsScale) {
  StartWithCargo();
  vehicles->RespawnTrailerItems(nullptr);
  ASSERT_EQ(spawners[1]->ActiveItems.size(), 1u);
  // Read straight after the respawn, before physics lets the crate fall, so it can be compared
  // with its spawn point to 0.1 mm.
  const Transform& wide = spawners[1]->ActiveItems[0]->GetTransform();
  EXPECT_LT(Vector3::Distance(wide.Position(), spawners[1]->GetTransform().Position()), 1e-4f);
  EXPECT_LT(Vector3::Distance(wide.Forward(), spawners[1]->GetTransform().Forward()), 1e-4f);
  EXPECT_EQ(wide.LocalScale(), (Vector3{2.0f, 1.0f, 1.0f}));
  EXPECT_EQ(spawners[0]->ActiveItems[0]->GetTransform().LocalScale(), Vector3::one());
}

TEST_F(Cargo, RespawnReplacesTheLoadAndRepairOrHidingClearsIt) {
  StartWithCargo();
  vehicles->RespawnTrailerItems(nullptr);
  vehicles->RespawnTrailerItems(nullptr);
  Frames(1);
  // The second respawn removes the first load: 2 crates, not 4.
  EXPECT_EQ(LiveCrates(), 2);

  vehicles->ResetTrailer(false, nullptr);  // a repair does not bring new cargo
  Frames(1);
  EXPECT_EQ(LiveCrates(), 0);
  EXPECT_TRUE(Items().empty());

  vehicles->RespawnTrailerItems(nullptr);
  Frames(1);
  ASSERT_EQ(LiveCrates(), 2);
  vehicles->HideAllVehicles();
  Frames(1);
  EXPECT_EQ(LiveCrates(), 0);
}

TEST_F(Cargo, OneRandomLayoutIsFilledAndAnEmptySpawnerGivesNothing) {
  StartWithCargo();
  // The first layout still yields one crate from spawners[0], so that spawner alone tells below
  // whether the layout was chosen.
  spawners[1]->PossibleSpawns.clear();
  GameObject* other = game.scene.CreateGameObject("OtherSpawn", &Trailer().GetTransform());
  auto* lone = other->AddComponent<RandomItemSpawner>();
  lone->PossibleSpawns.push_back(MakeCrate);
  Trailer().ItemSpawnerGroups.push_back(ItemSpawnerGroups{{lone}});
  int firstLayout = 0, secondLayout = 0;
  // A fixed seed makes the 40 picks the same on every run, so the lower bounds at the end cannot
  // fail by chance.
  Random::InitState(7);
  for (int i = 0; i < 40; ++i) {
    vehicles->RespawnTrailerItems(nullptr);
    EXPECT_TRUE(spawners[1]->ActiveItems.empty());
    const bool first = !spawners[0]->ActiveItems.empty();
    const bool second = !lone->ActiveItems.empty();
    EXPECT_NE(first, second);  // exactly one layout at a time
    firstLayout += first;
    secondLayout += second;
  }
  EXPECT_GT(firstLayout, 5);
  EXPECT_GT(secondLayout, 5);
}

TEST_F(Cargo, AutoCompleteTakesEverySpawnerBesideTheFirstAndReportsAnEmptyLayout) {
  StartWithCargo();
  TrailerController& trailer = Trailer();
  trailer.ItemSpawnerGroups = {ItemSpawnerGroups{{spawners[0]}}, ItemSpawnerGroups{}};
  LogCapture log;
  trailer.AutoCompleteItemSpawners();
  // The group keeps its first spawner in front and gains the other one, without listing the first
  // twice. Both points are children of the trailer.
  ASSERT_EQ(trailer.ItemSpawnerGroups[0].ItemSpawners.size(), 2u);
  EXPECT_EQ(trailer.ItemSpawnerGroups[0].ItemSpawners[0].Get(), spawners[0]);
  EXPECT_EQ(trailer.ItemSpawnerGroups[0].ItemSpawners[1].Get(), spawners[1]);
  // With no first spawner to start from, the group stays empty and the log names it by its index,
  // 1.
  EXPECT_TRUE(trailer.ItemSpawnerGroups[1].ItemSpawners.empty());
  EXPECT_TRUE(log.Contains("Group 1 must have atleast 1 item spawner for auto completion to work!"));
}

}  // namespace
}  // namespace sv::test
