/*
 * Takes a fire location through its life: built dark, lit by SpawnFires, let go by DespawnFires
 * and dark again once the vehicle is far enough off. DespawnFires only asks; the group itself goes
 * dark during a later frame, judging by ActiveVehiclePosition, which the tests set by hand. Going
 * dark also resets its fires for the next job.
 */
#include "FireFixture.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace sv::test {
namespace {

using FireGroupHandlerTest = FireFixture;

TEST_F(FireGroupHandlerTest, ALocationBuildsDarkWithItsFiresOnTheFireLayer) {
  FireLocationSpec spec{"fire/Raffles Road",
                        {{"fire/Raffles Road/1", {10, 0, 20}, 0.5f, 2.0f},
                         {"fire/Raffles Road/2", {14, 0, 20}, 1.0f, 3.0f},
                         {"fire/Raffles Road/3", {12, 0, 26}, 2.0f, 2.0f}}};
  FireGroupHandler* group = BuildFireLocation(scene, spec, effects, nullptr);
  EXPECT_EQ(group->GetGameObject().Name(), "fire/Raffles Road");
  EXPECT_FALSE(group->GetGameObject().ActiveSelf());
  EXPECT_FALSE(group->IsActive);
  ASSERT_EQ(group->Fires.size(), 3u);
  // This is the mean of the positions, not a middle value: z is (20 + 20 + 26) / 3 = 22, where the
  // middle one would be 20.
  EXPECT_EQ(group->MedianPosition, Vector3(12, 0, 22));
  for (size_t i = 0; i < 3; ++i) {
    FireHandler* fire = Fire(group, i);
    EXPECT_EQ(fire->GetGameObject().Name(), spec.Fires[i].Name);
    EXPECT_EQ(fire->GetGameObject().Layer(), Layers::NameToLayer("Fire"));
    EXPECT_EQ(fire->GetTransform().Position(), spec.Fires[i].Position);
    EXPECT_EQ(fire->Difficulty, spec.Fires[i].Difficulty);
    EXPECT_NE(fire->GetGameObject().GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(fire->FireMain && fire->FireGlow && fire->FireSmoke);
    EXPECT_TRUE(fire->FireMain->IsAdditive());
    EXPECT_FALSE(fire->FireSmoke->IsAdditive());
  }
  // The last number of a fire's spec is its size in metres, used for each side of its box.
  EXPECT_EQ(Fire(group, 1)->GetGameObject().GetComponent<BoxCollider>()->Size(), Vector3(3, 3, 3));

  group->SpawnFires();
  EXPECT_TRUE(group->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(group->IsActive);
  Frames(30);
  for (size_t i = 0; i < 3; ++i) EXPECT_GT(Fire(group, i)->FireMain->ParticleCount(), 0);
  EXPECT_FALSE(group->IsAllFiresExtinguished());
}

TEST_F(FireGroupHandlerTest, AnEndedJobsLocationBurnsOnUntilTheVehicleIs300MetresAway) {
  FireGroupHandler* group = Location("fire/Test Street", {{{0, 0, 0}, 1.0f}, {{6, 0, 0}, 2.0f}, {{3, 0, 6}, 1.5f}});
  Fire(group, 0)->ExtinguishFire();
  // One fire out and one worn down, so the reset at the end has something to undo in both.
  Fire(group, 1)->FireHealth = 0.4f;
  group->DespawnFires();

  // Parked next to it, and driving off to just short of the distance.
  for (float away : {5.0f, 150.0f, 299.9f}) {
    group->ActiveVehiclePosition = group->MedianPosition + Vector3(0, 0, away);
    // The distance is tested on every tenth frame, so 25 frames hold at least two tests wherever
    // the count stands.
    Frames(25);
    EXPECT_TRUE(group->IsActive) << away;
    EXPECT_TRUE(group->GetGameObject().ActiveSelf()) << away;
  }
  EXPECT_TRUE(Fire(group, 0)->IsFireExtinguished);

  // Exactly 300 m already counts as away, while 299.9 m above did not.
  group->ActiveVehiclePosition = group->MedianPosition + Vector3(300.0f, 0, 0);
  int64_t wentDark = -1;
  // Twelve frames are sure to include a tenth one; -1 means the location is still lit.
  for (int i = 0; i < 12 && wentDark < 0; ++i) {
    scene.Frame(kDt);
    if (!group->IsActive) wentDark = Time::FrameCount();
  }
  ASSERT_GT(wentDark, 0);
  EXPECT_EQ(wentDark % 10, 0) << "tested on every tenth frame";
  EXPECT_FALSE(group->GetGameObject().ActiveSelf());
  EXPECT_FALSE(group->WantDespawn);
  for (size_t i = 0; i < 3; ++i) {
    FireHandler* fire = Fire(group, i);
    EXPECT_FALSE(fire->IsFireExtinguished);
    // Each fire returns to its own difficulty, so the one left at 0.4 is back at 2.
    EXPECT_EQ(fire->FireHealth, fire->Difficulty);
    EXPECT_TRUE(fire->SelfCollider->Enabled());
  }
}

TEST_F(FireGroupHandlerTest, ALitLocationStaysLitFarAwayUntilItsJobLetsItGo) {
  FireGroupHandler* group = Location("fire/Test Street", {{{0, 0, 0}, 1.0f}});
  group->ActiveVehiclePosition = {2000, 0, 0};
  Frames(30);
  EXPECT_TRUE(group->IsActive);
  // Lit again before it went dark: the old despawn is called off.
  group->DespawnFires();
  // The vehicle is still 2000 m off, so a despawn left pending would darken the location within
  // these 30 frames.
  group->SpawnFires();
  Frames(30);
  EXPECT_TRUE(group->IsActive);
}

TEST_F(FireGroupHandlerTest, ALocationIsOutWhenEveryFireIsAndOneWithoutFiresAlways) {
  FireGroupHandler* group = Location("fire/Test Street", {{{0, 0, 0}, 1.0f}, {{4, 0, 0}, 1.0f}});
  Fire(group, 0)->ExtinguishFire();
  EXPECT_FALSE(group->IsAllFiresExtinguished());
  Fire(group, 1)->ExtinguishFire();
  EXPECT_TRUE(group->IsAllFiresExtinguished());
  // With no fire in the list there is none still burning, so the answer is yes from the start.
  EXPECT_TRUE(Location("fire/Empty", {})->IsAllFiresExtinguished());
}

}  // namespace
}  // namespace sv::test
