// One accident job played through the whole game with the keyboard and the mouse, from the first job of
// the map to the patient delivered at the hospital: drive to the scene, get out, walk to the patient,
// take the needed tool from the tools panel (the hint arrows leading the way, a wrong tool refused),
// use it and win its mini-game, load the patient onto the stretcher, push it to the rear doors, and
// drive to the hospital.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PlayedGame.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/BackdoorDestination.h"
#include "missions/HealPerson.h"
#include "missions/HospitalDestination.h"
#include "missions/InjuredInfo.h"
#include "missions/InjuredNPC.h"
#include "missions/LoadOntoStretcher.h"
#include "missions/MissionSet.h"
#include "missions/Pointer.h"
#include "missions/MissionTrigger.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/WheeledStretcher.h"
#include "persistence/SaveDataManager.h"
#include "platform/ui/UILabel.h"
#include "screens/IngameMessageManager.h"
#include "state/GameState.h"
#include "vehicles/VehicleHandler.h"

namespace sv::test {
namespace {

using BT = ButtonHandler::ButtonType;
using Mode = QTEAutoplay::Mode;

/// The first map with its Cathedral Avenue accident as the first job: a driver hurt on the road who
/// needs the med kit.
class AccidentJob : public PlayedGame, public ::testing::WithParamInterface<Mode> {
 protected:
  static constexpr const char* JobName = "accident-cathedral-avenue";

  void ChooseTheJob() {
    for (const auto& map : jobs().maps)
      for (const Ref<MissionSet>& set : map.sets)
        for (const auto& job : set->missionTemplates)
          if (job->name == JobName) {
            MissionSet* only = scene.CreateGameObject("Chosen job")->AddComponent<MissionSet>();
            only->missionTemplates = {job};
            only->missionMutations = {job};
            jobs().debugSet = only;
            jobs().debugIndex = 0;
            jobs().useDebugSet = true;
          }
    ASSERT_TRUE(jobs().useDebugSet) << JobName << " is not among the shipped jobs";
  }
  /// The hint arrows shown now, by name ("pointer-use" …); the two layouts' copies count once.
  std::set<std::string> Pointers() const {
    std::set<std::string> shown;
    for (const auto& entry : calls()._pointerObjects)
      if (entry.Pointer && entry.Pointer->GetGameObject().ActiveSelf()) shown.insert(entry.ObjName);
    return shown;
  }
  using Names = std::set<std::string>;
  InjuredInfo& Patient() const { return *dynamic_cast<InjuredInfo*>(jobs().ActiveMission()->FindComponent("Patient")); }
};

TEST_P(AccidentJob, IsPlayedFromTheFirstCallToTheHospital) {
  Frames(3);
  ChooseTheJob();
  const int jobsBefore = SaveDataManager::Instance->PlayerAnalytics.TotalJobsCompleted;
  ASSERT_TRUE(Click(BT::StartGameMap1));
  ASSERT_TRUE(FramesUntil([&] { return ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Ingame); }, 10.0f));
  ASSERT_TRUE(jobs().InMission);
  ASSERT_EQ(jobs().ActiveMission()->name, JobName);

  // Drive to the scene.
  auto* drive = Step<AmbulanceDestinationComponent>();
  ASSERT_NE(drive, nullptr);
  MissionTrigger& scene = *drive->destination;
  ASSERT_TRUE(DriveTo(scene.GetTransform().Position(), [&] { return Step<PersonDestinationComponent>() != nullptr; }, 150.0f))
      << "stuck at " << car().Position().x << ", " << car().Position().z;
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(Speed()) < 0.3f; }, 5.0f));
  EXPECT_EQ(jobs().MissionBrief(), "Exit the vehicle");
  EXPECT_EQ(Pointers(), Names{"pointer-out"});

  // Get out and walk to the patient.
  ASSERT_TRUE(Click(BT::ExitVehicle));
  ASSERT_FALSE(gm().IsInVehicleMode());
  InjuredNPC* patient = Patient().Human.Get();
  ASSERT_NE(patient, nullptr);
  ASSERT_TRUE(WalkTo(patient->GetTransform().Position(), [&] { return Step<HealPerson>() != nullptr; }));

  // The arrows lead to the tools, then to the med kit; the oxygen mask does nothing for this patient.
  Frames(2);
  EXPECT_EQ(Pointers(), Names{"pointer-tools"});
  ASSERT_TRUE(Click(BT::OpenTools));
  ASSERT_TRUE(GameState::For(this->scene).IsToolsPanelOpen());
  EXPECT_EQ(Pointers(), Names{"pointer-medkit"});
  ASSERT_TRUE(Click(BT::SelectToolOxygen));
  EXPECT_EQ(Pointers(), Names{"pointer-tools"});
  ASSERT_TRUE(Click(BT::UseTool));
  Frames(10);
  EXPECT_FALSE(Step<HealPerson>()->healed);
  EXPECT_EQ(QTEManager::Instance->ActiveQTE(), nullptr);
  ASSERT_TRUE(Click(BT::OpenTools));
  ASSERT_TRUE(Click(BT::SelectToolMedkit));
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::MED_KIT);
  EXPECT_EQ(Pointers(), Names{"pointer-use"});
  ASSERT_TRUE(Click(BT::UseTool));
  ASSERT_TRUE(Step<HealPerson>()->healed);
  EXPECT_EQ(Pointers(), Names{});

  // Each mini-game of the treatment, won with the keys or with the mouse.
  QTEAutoplay autoplay(GetParam());
  int games = 0;
  const QTEComponent* last = nullptr;
  for (float t = 0.0f; t < 40.0f && Step<HealPerson>(); t += Dt) {
    const QTEComponent* game = QTEManager::Instance->ActiveQTE();
    if (game && game != last) ++games;
    last = game;
    PlayMiniGame(autoplay);
  }
  ASSERT_NE(Step<LoadOntoStretcher>(), nullptr);
  EXPECT_EQ(games, 1);

  // Onto the stretcher.
  Frames(2);
  EXPECT_EQ(Pointers(), Names{"pointer-tools"});
  ASSERT_TRUE(Click(BT::OpenTools));
  EXPECT_EQ(Pointers(), Names{"pointer-stretcher"});
  ASSERT_TRUE(Click(BT::SelectToolStretcher));
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::STRETCHER);
  EXPECT_EQ(Pointers(), Names{"pointer-use"});
  ASSERT_TRUE(Click(BT::UseTool));
  EXPECT_EQ(Pointers(), Names{});
  ASSERT_NE(Step<BackdoorDestination>(), nullptr);
  EXPECT_TRUE(WheeledStretcher::Instance->isHumanActiveOnStretcher);
  EXPECT_FALSE(patient->GetGameObject().ActiveSelf());

  // Up to the ambulance's open rear doors.
  EXPECT_TRUE(vehicle().CarScript->DoorOpen);
  const Transform& doors = *vehicle().Destination;
  ASSERT_TRUE(WalkTo(doors.Position(), [&] { return Step<HospitalDestination>() != nullptr; }));
  EXPECT_TRUE(gm().IsInVehicleMode());
  EXPECT_FALSE(WheeledStretcher::Instance->isHumanActiveOnStretcher);
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::NONE);
  EXPECT_TRUE(GameState::For(this->scene).PersonIsInAmbulance);

  // And to the hospital.
  MissionTrigger& hospital = *Step<HospitalDestination>()->destination;
  ASSERT_TRUE(DriveTo(hospital.GetTransform().Position(), [&] { return !jobs().InMission; }, 150.0f))
      << "stuck at " << car().Position().x << ", " << car().Position().z;
  EXPECT_EQ(jobs().PeopleSaved, 1);
  EXPECT_FALSE(GameState::For(this->scene).PersonIsInAmbulance);
  EXPECT_EQ(SaveDataManager::Instance->PlayerAnalytics.TotalJobsCompleted, jobsBefore + 1);
  bool congratulated = false;
  for (std::string_view text : NewAmbulanceMissionManager::CompletedTexts)
    congratulated |= IngameMessageManager::Instance->MessageLabel->Text() == text;
  EXPECT_TRUE(congratulated);
}

INSTANTIATE_TEST_SUITE_P(Inputs, AccidentJob, ::testing::Values(Mode::Keys, Mode::Pointer),
                         [](const auto& info) { return std::string(info.param == Mode::Keys ? "Keys" : "Mouse"); });

}  // namespace
}  // namespace sv::test
