// Job steps the player does on foot, in the whole game played with the keyboard and the mouse: walking
// into a job's fire, going into a building for a patient and out again, and breaking a door open.

#include <gtest/gtest.h>

#include <string>

#include "PlayedGame.h"
#include "QTEAutoplay.h"
#include "fire/FireHandler.h"
#include "jobtargets/PlayerDestructable.h"
#include "medical/QTEManager.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/BackdoorDestination.h"
#include "missions/EnterInteriorComponent.h"
#include "missions/ExitInteriorComponent.h"
#include "missions/FPSDestinationComponent.h"
#include "missions/HealPerson.h"
#include "missions/HospitalDestination.h"
#include "missions/InjuredInfo.h"
#include "missions/InjuredNPC.h"
#include "missions/LoadOntoStretcher.h"
#include "missions/MissionSet.h"
#include "missions/MissionTrigger.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/PlayerDestructableComponent.h"
#include "missions/StretcherObstacles.h"
#include "missions/WheeledStretcher.h"
#include "persistence/SaveDataManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UILabel.h"
#include "player/InteriorController.h"
#include "screens/MessagePopupManager.h"

namespace sv::test {
namespace {

using BT = ButtonHandler::ButtonType;

// Plays single job steps by chaining helpers: a job is picked and the map started, the ambulance
// is set down at the scene and left, and from there each test walks, clicks and plays mini-games.
// Progress is read from the type of the active step, so a cast that stops or starts matching marks
// the move from one step to the next. The helpers depend on that order, since each starts from the
// state the one before leaves. A failed ASSERT inside a helper ends only that helper, so the tests
// check the step they need before using it.
class OnFootJobs : public PlayedGame {
 protected:
  /// The first map, with `name` as its first job.
  void EnterWithJob(const std::string& name) {
    Frames(3);
    // The job has to be chosen before the map is started, because starting the map is what takes
    // the next job.
    ChooseTheJob(name);
    // A failed assertion in ChooseTheJob returns only from that call, so the flag is tested again
    // to stop here as well.
    if (!jobs().useDebugSet) return;
    ASSERT_TRUE(Click(BT::StartGameMap1));
    ASSERT_TRUE(FramesUntil(
        [&] { return ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Ingame); }, 10.0f));
    ASSERT_EQ(jobs().ActiveMission()->name, name);
  }
  /// The drive to the scene done at once: the ambulance set down in the scene's zone, then out.
  void ArriveAndGetOut() {
    auto* drive = Step<AmbulanceDestinationComponent>();
    ASSERT_NE(drive, nullptr);
    // Set down half a metre above the zone, so the ambulance drops onto the road rather than
    // starting inside it.
    vehicle().SelfRigidbody->MovePosition(drive->destination->GetTransform().Position() +
                                          Vector3::up() * 0.5f);
    ASSERT_TRUE(FramesUntil([&] { return Step<AmbulanceDestinationComponent>() == nullptr; }, 2.0f));
    // Speed is negative in reverse, so its size is compared; the car must be all but still before
    // the exit button is clicked.
    ASSERT_TRUE(FramesUntil([&] { return std::fabs(Speed()) < 0.3f; }, 5.0f));
    ASSERT_TRUE(Click(BT::ExitVehicle));
    ASSERT_FALSE(gm().IsInVehicleMode());
  }
  MessagePopupManager& popup() const { return *MessagePopupManager::Instance; }
  /// The return-to-vehicle controls are up.
  bool ReturnControlsShown() const {
    // References that are no longer alive are skipped, but an empty list gives false, so having no
    // controls at all never counts as showing them.
    for (const Ref<GameObject>& control : jobs().interiorLocked)
      if (control && !control->ActiveSelf()) return false;
    return !jobs().interiorLocked.empty();
  }
  /// Plays the mini-games with the keys until the treatment step is over.
  void WinTheTreatment() {
    // One autoplay object lasts for the whole treatment, and each pass plays one frame of 0.02 s,
    // so 40 s is about 2000 frames. Running out of time raises no failure here; callers notice it
    // by the step that follows.
    QTEAutoplay autoplay(QTEAutoplay::Mode::Keys);
    for (float t = 0.0f; t < 40.0f && Step<HealPerson>(); t += Dt) PlayMiniGame(autoplay);
  }
  void UseTool(BT tool) {
    // Click fails on a button that is not shown, so a panel or tool that does not come up stops
    // the sequence at that click.
    ASSERT_TRUE(Click(BT::OpenTools));
    ASSERT_TRUE(Click(tool));
    ASSERT_TRUE(Click(BT::UseTool));
  }
};

TEST_F(OnFootJobs, WalkingIntoTheFlamesFailsTheJobOnceWithItsDialog) {
  EnterWithJob("fire-raffles-road-burns");
  ArriveAndGetOut();
  const auto* keepAway =
      dynamic_cast<const StretcherObstacles*>(jobs().ActiveMission()->FindComponent("StretcherObstacles"));
  ASSERT_NE(keepAway, nullptr);
  const Transform& fire = *keepAway->obstacles.front().obstacle.Get();
  ASSERT_NE(fire.GetGameObject().GetComponent<FireHandler>(), nullptr);

  // The walk aims at the middle of the fire but counts as done when the dialog opens, wherever the
  // player is by then.
  ASSERT_TRUE(WalkTo(
      fire.Position(), [&] { return popup().IsOpen(); }, 40.0f))
      << "never burnt; stopped " << GroundDistance(player().GetPosition(), fire.Position())
      << " m from the fire";
  EXPECT_EQ(popup().TitleLabel->Text(), "Mission Failed!");
  EXPECT_EQ(popup().BodyLabel->Text(), "Avoid collisions with fire.");
  // Standing on in the flames changes nothing while the dialog waits.
  popup().BodyLabel->SetText("seen");
  // Fifty frames are one second; a second failure in that time would write its own text over the
  // marker.
  Frames(50);
  EXPECT_EQ(popup().BodyLabel->Text(), "seen");
  EXPECT_TRUE(jobs().InMission);

  popup().OnNoClick();  // "Ok"
  EXPECT_FALSE(jobs().InMission);
  // Every test has its own in-memory store, so a total of 1 means this job was counted exactly
  // once.
  EXPECT_EQ(SaveDataManager::Instance->PlayerAnalytics.TotalJobsFailed, 1);
}

TEST_F(OnFootJobs, APatientIndoorsIsFetchedThroughTheBuildingsDoorAndTakenToHospital) {
  EnterWithJob("indoors-mill-road");
  ArriveAndGetOut();

  // In through the building's door.
  auto* enter = Step<EnterInteriorComponent>();
  ASSERT_NE(enter, nullptr);
  // Kept now because the step changes on entering; the same room is compared again when the way
  // out is checked.
  InteriorController* room = enter->interior.Get();
  ASSERT_NE(room, nullptr) << "the job's interior is the building's";
  // Arrival is judged by the interior the player is in, not by distance to the door.
  ASSERT_TRUE(WalkTo(enter->entranceTrigger->GetTransform().Position(),
                     [&] { return player().interior.Get() == room; }))
      << "stopped "
      << GroundDistance(player().GetPosition(), enter->entranceTrigger->GetTransform().Position())
      << " m from the door";
  ASSERT_NE(Step<PersonDestinationComponent>(), nullptr);
  EXPECT_FALSE(ReturnControlsShown()) << "no way back to the wheel from inside";

  // The patient, treated where they lie and put on the stretcher.
  InjuredInfo& patient = Patient();
  ASSERT_NE(patient.Human.Get(), nullptr);
  ASSERT_TRUE(
      WalkTo(patient.Human->GetTransform().Position(), [&] { return Step<HealPerson>() != nullptr; }));
  UseTool(BT::SelectToolSyringe);
  WinTheTreatment();
  ASSERT_NE(Step<LoadOntoStretcher>(), nullptr);
  UseTool(BT::SelectToolStretcher);

  // Back out through the door with the patient.
  auto* leave = Step<ExitInteriorComponent>();
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(leave->interior.Get(), room);
  ASSERT_NE(leave->destination.Get(), nullptr);
  EXPECT_TRUE(leave->destination->meshRenderer->Enabled());
  ASSERT_TRUE(WalkTo(leave->destination->GetTransform().Position(),
                     [&] { return Step<BackdoorDestination>() != nullptr; }));
  // The interior reference and the player's position are checked separately, since clearing one
  // does not prove the other was moved back.
  EXPECT_FALSE(player().interior);
  EXPECT_GT(player().GetPosition().y, -5.0f) << "out in the street";

  // Away from the building to the rear doors, and to hospital.
  ASSERT_TRUE(
      WalkTo(vehicle().Destination->Position(), [&] { return Step<HospitalDestination>() != nullptr; }))
      << "stopped " << GroundDistance(player().GetPosition(), vehicle().Destination->Position())
      << " m from the rear doors";
  MissionTrigger& hospital = *Step<HospitalDestination>()->destination;
  vehicle().SelfRigidbody->MovePosition(hospital.GetTransform().Position() + Vector3::up() * 0.5f);
  // Nothing is clicked at the hospital: standing in its zone has to finish the job by itself.
  ASSERT_TRUE(FramesUntil([&] { return !jobs().InMission; }, 10.0f));
  EXPECT_EQ(SaveDataManager::Instance->PlayerAnalytics.TotalJobsCompleted, 1);
}

TEST_F(OnFootJobs, AJobLostInsideABuildingBringsThePlayerOut) {
  EnterWithJob("indoors-mill-road");
  ArriveAndGetOut();
  auto* enter = Step<EnterInteriorComponent>();
  ASSERT_NE(enter, nullptr);
  ASSERT_TRUE(WalkTo(enter->entranceTrigger->GetTransform().Position(),
                     [&] { return static_cast<bool>(player().interior); }));

  calls()._missionDecreaseSeconds = 10000.0f;  // the patient's time runs out
  // The limit is short, about 75 frames, so the failure has to come from the raised drain and not
  // from the job's normal running down.
  ASSERT_TRUE(FramesUntil([&] { return popup().IsOpen(); }, 1.5f));
  popup().OnNoClick();
  // No frame runs after the dialog is answered, so ending the job, moving the player out and
  // giving back the controls must all happen within that call.
  EXPECT_FALSE(jobs().InMission);
  EXPECT_FALSE(player().interior);
  EXPECT_GT(player().GetPosition().y, -5.0f) << "out in the street";
  EXPECT_TRUE(ReturnControlsShown());
}

TEST_F(OnFootJobs, ABarredDoorIsBrokenOpenWithInteractAndTheBreakMiniGame) {
  EnterWithJob("crime-east-ring-locked");
  ArriveAndGetOut();
  auto* walk = Step<FPSDestinationComponent>();
  ASSERT_NE(walk, nullptr);
  ASSERT_TRUE(WalkTo(walk->destination->GetTransform().Position(),
                     [&] { return Step<PlayerDestructableComponent>() != nullptr; }));

  auto* breakIn = Step<PlayerDestructableComponent>();
  // The door belongs to the scene and not to the step, so it can still be read after the job has
  // moved on.
  PlayerDestructable& door = *breakIn->destructable.Get();
  EXPECT_EQ(jobs().MissionBrief(), breakIn->missionBrief);
  ASSERT_TRUE(Click(BT::UseInteract));
  EXPECT_FALSE(calls().InteractButton->ActiveSelf());
  ASSERT_NE(QTEManager::Instance->ActiveQTE(), nullptr) << "the Break mini-game is up";
  QTEAutoplay autoplay(QTEAutoplay::Mode::Keys);
  // The loop watches the door rather than the step and stops in the frame it breaks, so the next
  // step must already be active by then.
  for (float t = 0.0f; t < 20.0f && !door.exploded; t += Dt) PlayMiniGame(autoplay);

  EXPECT_TRUE(door.exploded);
  EXPECT_FALSE(door.destructable->ActiveSelf());
  EXPECT_NE(Step<PersonDestinationComponent>(), nullptr) << "on to the person behind it";
}

TEST_F(OnFootJobs, AJobLostWithThePatientOnTheStretcherEmptiesIt) {
  EnterWithJob("accident-cathedral-avenue");
  ArriveAndGetOut();
  InjuredInfo& patient = Patient();
  ASSERT_TRUE(
      WalkTo(patient.Human->GetTransform().Position(), [&] { return Step<HealPerson>() != nullptr; }));
  UseTool(BT::SelectToolMedkit);
  WinTheTreatment();
  UseTool(BT::SelectToolStretcher);
  ASSERT_NE(Step<BackdoorDestination>(), nullptr);
  // Confirms the patient really is on the stretcher, without which the check after the failure
  // would prove nothing.
  ASSERT_TRUE(WheeledStretcher::Instance->isHumanActiveOnStretcher);

  calls()._missionDecreaseSeconds = 10000.0f;  // the patient's time runs out on the way to the doors
  ASSERT_TRUE(FramesUntil([&] { return popup().IsOpen(); }, 1.5f));
  popup().OnNoClick();
  EXPECT_FALSE(jobs().InMission);
  // Read straight after the dialog's answer with no frame between, so the stretcher must be
  // emptied and put away as part of ending the job.
  EXPECT_FALSE(WheeledStretcher::Instance->isHumanActiveOnStretcher);
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::NONE) << "the stretcher is put away";
}

}  // namespace
}  // namespace sv::test
