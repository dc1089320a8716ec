/*
 * Plays the game built from its content and checks the pedestrians on both maps: that they keep to
 * the walkways near the player, that hitting one fails the job, and that bystanders gather at a
 * job's site. Each test first goes through Enter, which selects the map, enters the game, starts
 * the missions and waits for the in-game screen. The tests then move the ambulance or let frames
 * pass, and read the walkers' state from the shared Pedestrians instance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fire/FireGameFixture.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "people/Pedestrians.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavQueryFilter.h"
#include "platform/physics/Rigidbody.h"
#include "screens/MessagePopupManager.h"
#include "traffic/StreetNavigation.h"

namespace sv::test {

/// The people of the game built from its shipped content, on each map.
class PedestriansInGameTest : public FireGameFixture, public ::testing::WithParamInterface<int> {
 protected:
  Pedestrians& walkers() const { return *Pedestrians::Instance; }
  // The map has to be chosen before the game is entered. FramesUntil gives a negative number when
  // its frame limit runs out, which is why its result is compared with 0.
  void Enter(int map) {
    Frames(2);
    GameManager::Instance->SetMap(map);
    GameManager::Instance->EnterGame();
    MissionController::Instance->StartMissionController();  // as the map's button does
    ASSERT_GE(FramesUntil([] { return ScreenManager::Instance->IsIngame(); }, 300), 0);
    ASSERT_NE(Pedestrians::Instance, nullptr);
  }
  // The walkers that are visible and have a navigation agent. The pointers lead into the list of
  // Pedestrians itself, so they show later changes to a walker, and they hold only as long as that
  // list is not rebuilt.
  std::vector<const Pedestrians::Walker*> Out() const {
    std::vector<const Pedestrians::Walker*> out;
    for (const Pedestrians::Walker& w : walkers().Walkers())
      if (w.body->ActiveSelf() && w.agent >= 0) out.push_back(&w);
    return out;
  }
};

TEST_P(PedestriansInGameTest, PeopleWalkThePavementsRoundThePlayer) {
  Enter(GetParam());
  Frames(50);
  const std::vector<const Pedestrians::Walker*> out = Out();
  ASSERT_GE(out.size(), walkers().Walkers().size() * 3 / 4);
  std::vector<Vector3> start;
  for (const Pedestrians::Walker* w : out) {
    EXPECT_TRUE(w->body->CompareTag("People"));
    start.push_back(w->body->GetTransform().Position());
  }
  Frames(500);  // ten seconds
  const NavMesh& mesh = *StreetNavigation::Instance->Mesh();
  int walked = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // A walker may have been taken out during the ten seconds, and its position would then say
    // nothing about walking.
    if (!out[i]->body->ActiveSelf() || out[i]->agent < 0) continue;
    const Vector3 at = out[i]->body->GetTransform().Position();
    walked += (at - start[i]).Magnitude() > 5.0f;
    // On a pavement or a crossing: never out in the carriageway.
    NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition(at, 0.6f, NavQueryFilter::Walkways(), hit)) << at.x << " " << at.z;
    // Walkers are kept within the recycle distance of the truck; the extra metre leaves room for
    // movement between checks.
    EXPECT_LT((at - truck().Position()).Magnitude(), walkers().recycleDistance + 1.0f);
  }
  EXPECT_GE(walked, static_cast<int>(out.size()) / 2);
}

TEST_P(PedestriansInGameTest, DrivingIntoAPersonFailsTheJobWithItsWarning) {
  Enter(GetParam());
  Frames(50);
  ASSERT_TRUE(MissionController::Instance->InMission());
  const std::vector<const Pedestrians::Walker*> out = Out();
  ASSERT_FALSE(out.empty());
  // The ambulance comes at the person at 10 m/s from 8 m away.
  GameObject& person = *out[0]->body;
  Transform& ambulance = truck();
  const Vector3 forward = ambulance.Forward();
  // Set back along its own forward direction, so the ambulance already faces the person and needs
  // no turning. It covers 8 m at 10 m/s in 0.8 s, about 40 frames of 0.02 s, well inside the limit
  // of 100.
  ambulance.SetPosition(person.GetTransform().Position() - forward * 8.0f + Vector3{0.0f, 0.2f, 0.0f});
  vehicles().GetActiveVehicle().SelfRigidbody->SetVelocity(forward * 10.0f);
  ASSERT_GE(FramesUntil([] { return MessagePopupManager::Instance->Container->ActiveSelf(); }, 100), 0);
  EXPECT_EQ(MessagePopupManager::Instance->TitleLabel->Text(), "Mission Failed");
  EXPECT_EQ(out[0]->down > 0.0f, true);  // knocked down, out of the crowd
  // The popup has to be answered before the mission is over and the warning can be read as the
  // last toast.
  MessagePopupManager::Instance->OnYesClick();
  Frames(2);
  EXPECT_FALSE(MissionController::Instance->InMission());
  EXPECT_EQ(LastToast(), "Avoid collisions with civilians.");
}

TEST_P(PedestriansInGameTest, BystandersStandRoundTheJobsSiteUntilTheJobEnds) {
  Enter(GetParam());
  NewAmbulanceMissionManager& jobs = *MissionController::Instance->ambulanceMissionManager;
  ASSERT_TRUE(jobs.InMission);
  ASSERT_TRUE(jobs.MissionTarget.has_value());
  const Vector3 site = *jobs.MissionTarget;
  Frames(5);
  // Nobody waits there while the player is across town.
  for (const Pedestrians::Walker& w : walkers().Walkers()) EXPECT_FALSE(w.watching);
  truck().SetPosition(site + Vector3{0.0f, 2.0f, 0.0f});
  // Without this the truck could carry its old speed away from the site.
  vehicles().GetActiveVehicle().SelfRigidbody->SetVelocity({});
  Frames(100);
  std::vector<Vector3> stood;
  for (const Pedestrians::Walker& w : walkers().Walkers())
    if (w.watching) stood.push_back(w.body->GetTransform().Position());
  ASSERT_EQ(static_cast<int>(stood.size()), walkers().bystanders);
  Frames(100);
  size_t i = 0;
  for (const Pedestrians::Walker& w : walkers().Walkers()) {
    if (!w.watching) continue;
    const Vector3 at = w.body->GetTransform().Position();
    // Heights are dropped from both points, so that a slope or kerb does not add to the distance.
    EXPECT_LT((Vector3{at.x, 0, at.z} - Vector3{site.x, 0, site.z}).Magnitude(), walkers().bystanderDistance + 9.0f);
    // Positions are matched by order: the same walkers must still be watching, in the same
    // sequence as when stood was filled.
    EXPECT_LT((at - stood[i++]).Magnitude(), 0.01f);  // standing, not walking off
  }
  jobs.Lose();
  Frames(2);
  for (const Pedestrians::Walker& w : walkers().Walkers()) EXPECT_FALSE(w.watching);
}

INSTANTIATE_TEST_SUITE_P(Maps, PedestriansInGameTest, ::testing::Values(0, 1));

}  // namespace sv::test
