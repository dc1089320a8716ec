// Jobs of the first map played through the whole game with the keyboard and the mouse, one for each
// treatment tool, from the first job of the map to the patient delivered at the hospital: drive to the
// scene, get out, walk to the patient, take the needed tool from the tools panel (the hint arrows leading the
// way, a wrong tool refused), use it and win its mini-game, load the patient onto the stretcher, push it to
// the rear doors, and drive to the hospital.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/BackdoorDestination.h"
#include "missions/HealPerson.h"
#include "missions/HospitalDestination.h"
#include "missions/InjuredNPC.h"
#include "missions/LoadOntoStretcher.h"
#include "missions/MissionTrigger.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/Pointer.h"
#include "missions/WheeledStretcher.h"
#include "persistence/SaveDataManager.h"
#include "platform/ui/UILabel.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"
#include "state/GameState.h"
#include "vehicles/VehicleHandler.h"

namespace sv::test {
namespace {

using BT = ButtonHandler::ButtonType;
using Mode = QTEAutoplay::Mode;

/// A job of the first map, the tool its patient needs and one they do not, played with one kind of input.
struct Played {
  const char* job;
  BT tool;
  const char* pointer;  // the arrow over that tool in the tools panel
  BT wrongTool;
  const char* miniGame;
  Mode mode;
};

void PrintTo(const Played& p, std::ostream* os) { *os << p.job; }

/// The first map with the chosen job as its first.
class PlayedJob : public PlayedGame, public ::testing::WithParamInterface<Played> {
 protected:
  const char* JobName = GetParam().job;

  /// The hint arrows shown now, by name ("pointer-use" …); the two layouts' copies count once.
  std::set<std::string> Pointers() const {
    std::set<std::string> shown;
    for (const auto& entry : calls()._pointerObjects)
      if (entry.Pointer && entry.Pointer->GetGameObject().ActiveSelf()) shown.insert(entry.ObjName);
    return shown;
  }
  using Names = std::set<std::string>;

  /// On foot with the keys alone (Tab, 1–5, F and C) or with the mouse on the buttons.
  bool Press(BT action) {
    if (GetParam().mode == Mode::Pointer) return Click(action);
    static const std::map<BT, KeyCode> keys{{BT::ExitVehicle, KeyCode::C},
                                            {BT::OpenTools, KeyCode::Tab},
                                            {BT::SelectToolStretcher, KeyCode::Alpha1},
                                            {BT::SelectToolMedkit, KeyCode::Alpha2},
                                            {BT::SelectToolDefibrillator, KeyCode::Alpha3},
                                            {BT::SelectToolSyringe, KeyCode::Alpha4},
                                            {BT::SelectToolOxygen, KeyCode::Alpha5},
                                            {BT::UseTool, KeyCode::F}};
    const auto key = keys.find(action);
    if (key == keys.end()) return false;
    TapKey(key->second);
    return true;
  }
};

TEST_P(PlayedJob, IsPlayedFromTheFirstCallToTheHospital) {
  Frames(3);
  ChooseTheJob(JobName);
  const int jobsBefore = SaveDataManager::Instance->PlayerAnalytics.TotalJobsCompleted;
  ASSERT_TRUE(Click(BT::StartGameMap1));
  ASSERT_TRUE(FramesUntil(
      [&] { return ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Ingame); }, 10.0f));
  ASSERT_TRUE(jobs().InMission);
  ASSERT_EQ(jobs().ActiveMission()->name, JobName);
  if (GetParam().mode == Mode::Keys) {
    // The window takes the keyboard for a controller at its first key, and its help comes up.
    lookWithKeys = true;
    device.SetJoystickNames({"Keyboard"});
    Frames(10);
    ASSERT_TRUE(MessagePopupManager::Instance->IsOpen());
    TapKey(KeyCode::DownArrow);
    TapKey(KeyCode::Return);
    ASSERT_FALSE(MessagePopupManager::Instance->IsOpen());
  }

  // Drive to the scene.
  auto* drive = Step<AmbulanceDestinationComponent>();
  ASSERT_NE(drive, nullptr);
  MissionTrigger& scene = *drive->destination;
  ASSERT_TRUE(DriveTo(
      scene.GetTransform().Position(), [&] { return Step<PersonDestinationComponent>() != nullptr; }, 150.0f))
      << "stuck at " << car().Position().x << ", " << car().Position().z;
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(Speed()) < 0.3f; }, 5.0f));
  EXPECT_EQ(jobs().MissionBrief(), "Exit the vehicle");
  EXPECT_EQ(Pointers(), Names{"pointer-out"});

  // Get out and walk to the patient.
  ASSERT_TRUE(Press(BT::ExitVehicle));
  ASSERT_FALSE(gm().IsInVehicleMode());
  InjuredNPC* patient = Patient().Human.Get();
  ASSERT_NE(patient, nullptr);
  ASSERT_TRUE(WalkTo(patient->GetTransform().Position(), [&] { return Step<HealPerson>() != nullptr; }));

  // The arrows lead to the tools, then to the needed one; a wrong tool does nothing for this patient.
  Frames(2);
  EXPECT_EQ(Pointers(), Names{"pointer-tools"});
  ASSERT_TRUE(Press(BT::OpenTools));
  ASSERT_TRUE(GameState::For(this->scene).IsToolsPanelOpen());
  EXPECT_EQ(Pointers(), Names{GetParam().pointer});
  ASSERT_TRUE(Press(GetParam().wrongTool));
  EXPECT_EQ(Pointers(), Names{"pointer-tools"});
  ASSERT_TRUE(Press(BT::UseTool));
  Frames(10);
  EXPECT_FALSE(Step<HealPerson>()->healed);
  EXPECT_EQ(QTEManager::Instance->ActiveQTE(), nullptr);
  ASSERT_TRUE(Press(BT::OpenTools));
  ASSERT_TRUE(Press(GetParam().tool));
  EXPECT_EQ(gm().SelectedTool(), Patient().Tool);
  EXPECT_EQ(Pointers(), Names{"pointer-use"});
  ASSERT_TRUE(Press(BT::UseTool));
  ASSERT_TRUE(Step<HealPerson>()->healed);
  EXPECT_EQ(Pointers(), Names{});

  // Each mini-game of the treatment, won with the keys or with the mouse.
  QTEAutoplay autoplay(GetParam().mode);
  std::vector<std::string> games;
  const QTEComponent* last = nullptr;
  for (float t = 0.0f; t < 40.0f && Step<HealPerson>(); t += Dt) {
    const QTEComponent* game = QTEManager::Instance->ActiveQTE();
    if (game && game != last) games.push_back(game->GetGameObject().Name());
    last = game;
    PlayMiniGame(autoplay);
  }
  ASSERT_NE(Step<LoadOntoStretcher>(), nullptr);
  EXPECT_EQ(games, std::vector<std::string>{GetParam().miniGame});

  // Onto the stretcher.
  Frames(2);
  EXPECT_EQ(Pointers(), Names{"pointer-tools"});
  ASSERT_TRUE(Press(BT::OpenTools));
  EXPECT_EQ(Pointers(), Names{"pointer-stretcher"});
  ASSERT_TRUE(Press(BT::SelectToolStretcher));
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::STRETCHER);
  EXPECT_EQ(Pointers(), Names{"pointer-use"});
  ASSERT_TRUE(Press(BT::UseTool));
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
  ASSERT_TRUE(DriveTo(
      hospital.GetTransform().Position(), [&] { return !jobs().InMission; }, 150.0f))
      << "stuck at " << car().Position().x << ", " << car().Position().z;
  EXPECT_EQ(jobs().PeopleSaved, 1);
  EXPECT_FALSE(GameState::For(this->scene).PersonIsInAmbulance);
  EXPECT_EQ(SaveDataManager::Instance->PlayerAnalytics.TotalJobsCompleted, jobsBefore + 1);
  bool congratulated = false;
  for (std::string_view text : NewAmbulanceMissionManager::CompletedTexts)
    congratulated |= IngameMessageManager::Instance->MessageLabel->Text() == text;
  EXPECT_TRUE(congratulated);
}

// Each tool once, each input on each kind of mini-game.
INSTANTIATE_TEST_SUITE_P(
    Jobs, PlayedJob,
    ::testing::Values(Played{"accident-cathedral-avenue", BT::SelectToolMedkit, "pointer-medkit",
                             BT::SelectToolOxygen, "Sliding", Mode::Keys},
                      Played{"accident-cathedral-avenue", BT::SelectToolMedkit, "pointer-medkit",
                             BT::SelectToolOxygen, "Sliding", Mode::Pointer},
                      Played{"sick-queens-avenue", BT::SelectToolDefibrillator, "pointer-defibrillator",
                             BT::SelectToolSyringe, "Heart", Mode::Keys},
                      Played{"sick-queens-avenue", BT::SelectToolDefibrillator, "pointer-defibrillator",
                             BT::SelectToolSyringe, "Heart", Mode::Pointer},
                      Played{"fire-raffles-road", BT::SelectToolOxygen, "pointer-oxygen",
                             BT::SelectToolMedkit, "Breathe", Mode::Keys},
                      Played{"fire-raffles-road", BT::SelectToolOxygen, "pointer-oxygen",
                             BT::SelectToolMedkit, "Breathe", Mode::Pointer},
                      Played{"crime-raffles-road", BT::SelectToolSyringe, "pointer-syringe",
                             BT::SelectToolDefibrillator, "Sliding", Mode::Keys}),
    [](const auto& info) {
      std::string name = info.param.job;
      for (char& c : name)
        if (c == '-') c = '_';
      return name + (info.param.mode == Mode::Keys ? "_Keys" : "_Mouse");
    });

}  // namespace
}  // namespace sv::test
