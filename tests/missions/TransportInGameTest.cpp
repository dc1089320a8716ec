// The mini-games, the stretcher and the rear doors as the whole game wires them, played with the
// keyboard and the mouse.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayedGame.h"
#include "fire/FireHandler.h"
#include "medical/HeartRateMonitor.h"
#include "medical/QTEComponent.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/BackdoorDestination.h"
#include "missions/HealPerson.h"
#include "missions/InjuredNPC.h"
#include "missions/MissionTrigger.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/StretcherObstacles.h"
#include "missions/WheeledStretcher.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "player/PlayerFootsteps.h"
#include "screens/MessagePopupManager.h"
#include "state/GameState.h"
#include "vehicles/VehicleHandler.h"
#include "world/RearDoorSwing.h"

namespace sv::test {
namespace {

using BT = ButtonHandler::ButtonType;

// Each test starts from Enter() and then acts through clicks and keys, or calls a manager directly
// where only the result matters. The helpers read live singletons, so they are of use only while
// the game is running.
class TransportInGame : public PlayedGame {
 protected:
  // The assertions here return from this helper only. After a failure the calling test is marked
  // failed but still runs its next line, which is why later lookups are asserted again before they
  // are dereferenced.
  void Enter() {
    Frames(3);
    ASSERT_TRUE(Click(BT::StartGameMap1));
    ASSERT_TRUE(FramesUntil(
        [] { return ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Ingame); }, 10.0f));
  }
  QTEManager& games() const { return *QTEManager::Instance; }
  // Searches by the name of the game object, skipping empty slots, and gives null when no
  // mini-game has that name. The first test proves that the four names exist; the others rely on
  // them.
  QTEComponent* Game(const std::string& name) const {
    for (const Ref<QTEComponent>& game : games().QTEs)
      if (game && game->GetGameObject().Name() == name) return game.Get();
    return nullptr;
  }
};

TEST_F(TransportInGame, TheMiniGamesHangOverTheHudAndHearTheKeyboard) {
  Enter();
  // The panels must exist from the start but stay switched off until StartQTE turns one on.
  for (const char* name : {"Breathe", "Heart", "Sliding", "Break"}) {
    QTEComponent* game = Game(name);
    ASSERT_NE(game, nullptr) << name;
    EXPECT_FALSE(game->GetGameObject().ActiveSelf()) << name;
  }
  EXPECT_EQ(games().ConfirmKey(), "Space");
  EXPECT_EQ(games().MoveKey(), "Arrows");

  games().StartQTE("Heart");
  Frames(1);
  ASSERT_TRUE(Game("Heart")->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(Game("Heart")->keyLabel->Text(), "Space");
  // Both keys go down before a single frame, so that frame has to deliver the confirm press and
  // the movement together. Neither key is released until the next frame has been checked, which
  // separates the one-frame ConfirmDown from the lasting ConfirmHeld.
  device.PressKey(KeyCode::Space);
  device.PressKey(KeyCode::RightArrow);
  Frames(1);
  EXPECT_TRUE(games().Inputs().ConfirmDown);
  EXPECT_TRUE(games().Inputs().ConfirmHeld);
  EXPECT_FLOAT_EQ(games().Inputs().Move.x, 1.0f);
  Frames(1);
  EXPECT_FALSE(games().Inputs().ConfirmDown);  // a press counts once
  EXPECT_TRUE(games().Inputs().ConfirmHeld);
  // Letting go has to give its own edge, ConfirmUp, and bring the movement back to zero instead of
  // leaving the last direction in place.
  device.ReleaseKey(KeyCode::Space);
  device.ReleaseKey(KeyCode::RightArrow);
  Frames(1);
  EXPECT_TRUE(games().Inputs().ConfirmUp);
  EXPECT_FLOAT_EQ(games().Inputs().Move.x, 0.0f);
}

TEST_F(TransportInGame, LeavingForTheMenuAbandonsARunningMiniGame) {
  Enter();
  // Captured by reference in the listener below, so it would expose a win reported while the game
  // is being abandoned.
  int won = 0;
  games().StartQTE("Breathe");
  games().QTEComplete.Add([&] { ++won; });
  Frames(2);
  ASSERT_TRUE(Click(BT::PauseGame));
  ASSERT_TRUE(Click(BT::GoMainMenu));
  // Three things have to go together: the running game, its panel and the listeners. A listener
  // left behind would be called by the next mini-game that is won.
  EXPECT_EQ(games().ActiveQTE(), nullptr);
  EXPECT_FALSE(Game("Breathe")->GetGameObject().ActiveSelf());
  EXPECT_EQ(games().QTEComplete.Count(), 0u);
  EXPECT_EQ(won, 0);
}

TEST_F(TransportInGame, TheMonitorsSpeakerButtonMutesAndUnmutesItsSounds) {
  Enter();
  HeartRateMonitor& monitor = *calls().missionHeartRateMonitor;
  UISprite& speaker = *monitor.ingameHeartrateSoundIcon;
  ASSERT_TRUE(speaker.GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(speaker.SpriteName(), "audio");
  // The first click must change the saved setting, the icon and the volume together, and the
  // second must restore all three. Checking only one of them would miss a button that shows a
  // state the sound does not have.
  ASSERT_TRUE(Click(BT::ToggleMuteHeartrateMonitor));
  EXPECT_FALSE(SaveDataManager::Instance->PlayerSettings.HeartrateSoundEnabled);
  EXPECT_EQ(speaker.SpriteName(), "mute-sound");
  EXPECT_FLOAT_EQ(monitor.audioSource->Source().Volume(), 0.0f);
  ASSERT_TRUE(Click(BT::ToggleMuteHeartrateMonitor));
  EXPECT_TRUE(SaveDataManager::Instance->PlayerSettings.HeartrateSoundEnabled);
  EXPECT_EQ(speaker.SpriteName(), "audio");
  EXPECT_FLOAT_EQ(monitor.audioSource->Source().Volume(), 1.0f);
}

TEST_F(TransportInGame, TheStretcherCannotBePutDownWithSomeoneOnIt) {
  Enter();
  ASSERT_TRUE(Click(BT::ExitVehicle));
  ASSERT_TRUE(Click(BT::OpenTools));
  ASSERT_TRUE(Click(BT::SelectToolStretcher));
  ASSERT_EQ(GameState::For(scene).SelectedTool, FPSToolType::STRETCHER);
  // Puts a figure on the bed directly, so the refusal is tested without playing a job up to the
  // loading.
  WheeledStretcher::Instance->ShowHumanById(0);

  ASSERT_TRUE(Click(BT::OpenTools));
  ASSERT_TRUE(Click(BT::SelectToolMedkit));
  // The game manager and the shared state both answer which tool is in hand. The refusal has to
  // leave both on the stretcher, or the two would disagree.
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::STRETCHER);
  EXPECT_EQ(GameState::For(scene).SelectedTool, FPSToolType::STRETCHER);
  ASSERT_TRUE(MessagePopupManager::Instance->IsOpen());
  EXPECT_EQ(MessagePopupManager::Instance->TitleLabel->Text(), "Person still on stretcher!");
  EXPECT_EQ(MessagePopupManager::Instance->BodyLabel->Text(),
            "Walk up to the rear doors of your ambulance to load the injured person!");
  // Closes the first message, so the popup found open at the end can only come from the return to
  // the vehicle.
  MessagePopupManager::Instance->OnYesClick();
  Frames(2);

  // Back at the wheel the stretcher stays in hand, with the same reminder.
  gm().SetVehicleMode(true);
  // The refusal concerns the tool alone: the change to vehicle mode still goes through.
  EXPECT_TRUE(gm().IsInVehicleMode());
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::STRETCHER);
  EXPECT_TRUE(MessagePopupManager::Instance->IsOpen());
}

TEST_F(TransportInGame, PushingTheStretcherIntoAWallJamsThePlayerUntilTheyBackOff) {
  Enter();
  ASSERT_TRUE(Click(BT::ExitVehicle));
  ASSERT_TRUE(Click(BT::OpenTools));
  ASSERT_TRUE(Click(BT::SelectToolStretcher));
  Frames(10);
  // A building front across the way, 4 m ahead.
  const Transform& body = player().GetTransform();
  // The view direction is flattened and normalised again, so that a tilted view neither shortens
  // the distance nor lifts the wall.
  const Vector3 ahead = Vector3(body.Forward().x, 0.0f, body.Forward().z).Normalized();
  GameObject* wall = scene.CreateGameObject("Wall");
  wall->SetTag("Building");
  wall->SetLayer(Layers::NameToLayer("Buildings"));
  // This is the centre of a box 1 m thick, so its near face is at 4.5 - 0.5 = 4 m. Taking the
  // player's rotation as well turns the wide side towards them.
  wall->GetTransform().SetPosition(body.Position() + ahead * 4.5f);
  wall->GetTransform().SetRotation(body.Rotation());
  wall->AddComponent<BoxCollider>()->SetSize({12.0f, 6.0f, 1.0f});
  Frames(1);

  Key(KeyCode::W, true);
  ASSERT_TRUE(FramesUntil([&] { return player().BlockMovement; }, 3.0f));
  // Taken in the frame the block sets in. It is the reference for both checks: no progress while W
  // stays down, and real distance gained once S is pressed.
  const Vector3 held = player().GetPosition();
  Frames(50);  // pushing on does not get through
  EXPECT_LT(GroundDistance(player().GetPosition(), held), 0.05f);
  Key(KeyCode::W, false);
  Key(KeyCode::S, true);
  Frames(60);
  Key(KeyCode::S, false);
  EXPECT_FALSE(player().BlockMovement);
  // The dot product measures only the way back along the approach. If the player was held 2 m
  // along it and now stands at 1.2 m, the result is 0.8 and passes; sliding sideways along the
  // wall would add nothing.
  EXPECT_GT(Vector3::Dot(held - player().GetPosition(), ahead), 0.5f);
}

TEST_F(TransportInGame, WheelingThePatientIntoAFireLosesTheJobOnce) {
  Frames(3);
  // The job is chosen before Enter(), which clicks the start button and waits for the game screen.
  ChooseTheJob("fire-raffles-road");
  Enter();
  auto* drive = Step<AmbulanceDestinationComponent>();
  ASSERT_NE(drive, nullptr);
  ASSERT_TRUE(DriveTo(
      drive->destination->GetTransform().Position(),
      [&] { return Step<PersonDestinationComponent>() != nullptr; }, 150.0f));
  // The player gets out only once the ambulance has almost stopped. The absolute value makes
  // rolling backwards count as movement too.
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(Speed()) < 0.3f; }, 5.0f));
  ASSERT_TRUE(Click(BT::ExitVehicle));
  ASSERT_TRUE(
      WalkTo(Patient().Human->GetTransform().Position(), [&] { return Step<HealPerson>() != nullptr; }));
  ASSERT_TRUE(Click(BT::OpenTools));
  ASSERT_TRUE(Click(BT::SelectToolOxygen));
  ASSERT_TRUE(Click(BT::UseTool));
  QTEAutoplay autoplay(QTEAutoplay::Mode::Keys);
  // Ends as soon as the treatment step is no longer the active one. Should the time run out
  // instead, the rear-door step asserted below is not reached and the test fails there.
  for (float t = 0.0f; t < 40.0f && Step<HealPerson>(); t += Dt) PlayMiniGame(autoplay);
  ASSERT_TRUE(Click(BT::OpenTools));
  ASSERT_TRUE(Click(BT::SelectToolStretcher));
  ASSERT_TRUE(Click(BT::UseTool));
  auto* toTheDoors = Step<BackdoorDestination>();
  ASSERT_NE(toTheDoors, nullptr);
  // With at least one obstacle the search below must find one, so its result can be dereferenced
  // without a null check.
  ASSERT_FALSE(toTheDoors->obstacles.empty());

  // Pushed into the nearest of the shipped flames, as they stand.
  StretcherObstacles::Obstacle* flame = nullptr;
  // Keeps the closest so far, measured on the ground: with distances 7, 4 and 9 the second is
  // kept. The pointer refers into the step's own list, so it holds only while that list is not
  // resized.
  for (StretcherObstacles::Obstacle& o : toTheDoors->obstacles)
    if (!flame || GroundDistance(o.obstacle->Position(), player().GetPosition()) <
                      GroundDistance(flame->obstacle->Position(), player().GetPosition()))
      flame = &o;
  ASSERT_NE(flame->obstacle->GetGameObject().GetComponent<FireHandler>(), nullptr);
  const Vector3 fire = flame->obstacle->Position();
  int popups = 0;
  // Added only now, so messages shown earlier in the job are not counted.
  MessagePopupManager::Instance->MessageShown.Add([&] { ++popups; });
  // Standing here with the stretcher must not lose the job, or the failure checked later would
  // prove nothing about the walk.
  Frames(5);
  EXPECT_FALSE(calls()._failedCauseOfFire);
  // The job is lost as the stretcher ahead of the player enters the flame's keep-out circle, before
  // the flames reach the player.
  const auto bedToFire = [&] { return GroundDistance(WheeledStretcher::Instance->BedPosition(), fire); };
  // The walk ends once the bed is 0.1 m inside the circle, for example under 1.9 m for a size of
  // 2, or earlier if the job is already lost. The margin keeps the check off the exact edge.
  ASSERT_TRUE(WalkTo(
      fire, [&] { return bedToFire() < flame->size - 0.1f || calls()._failedCauseOfFire; }, 10.0f))
      << "stopped " << bedToFire() << " m from the flame";
  Frames(1);
  EXPECT_TRUE(calls()._failedCauseOfFire) << bedToFire() << " m from the flame";
  Key(KeyCode::W, false);
  // The stretcher stays near the flame for another 30 frames, so a failure raised anew each frame
  // would push the count above one.
  Frames(30);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(MessagePopupManager::Instance->TitleLabel->Text(), "Mission Failed!");
  EXPECT_EQ(MessagePopupManager::Instance->BodyLabel->Text(), "Avoid collisions with fire.");
}

TEST_F(TransportInGame, OnFootTheStepsAndTheTrolleyAreHeardWhileWalking) {
  Enter();
  ASSERT_TRUE(Click(BT::ExitVehicle));
  auto* steps = player().GetGameObject().GetComponent<PlayerFootsteps>();
  ASSERT_NE(steps, nullptr);
  // Steps are counted from here, since the counter may already have moved.
  const int before = steps->StepCount();
  Key(KeyCode::W, true);
  Frames(100);  // two seconds along the road: a step a head-bob cycle
  Key(KeyCode::W, false);
  // Four to six steps in two seconds, so two to three a second; the range leaves room for where in
  // the cycle the walk begins and ends.
  EXPECT_GE(steps->StepCount() - before, 4);
  EXPECT_LE(steps->StepCount() - before, 6);
  EXPECT_EQ(steps->LastSurface(), PlayerFootsteps::Surface::Hard);
  EXPECT_TRUE(steps->Source->Source().IsPlaying());

  ASSERT_TRUE(Click(BT::OpenTools));
  ASSERT_TRUE(Click(BT::SelectToolStretcher));
  const AudioSource& trolley = WheeledStretcher::Instance->trolleyAudio->Source();
  Frames(20);
  // A source that is not playing counts as silent, whatever volume it still holds.
  const float standing = trolley.IsPlaying() ? trolley.Volume() : 0.0f;
  Key(KeyCode::S, true);  // back the way it came, on the open road
  Frames(50);
  EXPECT_TRUE(trolley.IsPlaying());
  EXPECT_GT(trolley.Volume(), standing + 0.1f);
  Key(KeyCode::S, false);
}

TEST_F(TransportInGame, EveryVehicleHasARearDoorZoneAndDoorsThatSwingOpen) {
  Enter();
  // The vehicle's name goes with each check, because the loop would otherwise not tell which one
  // lacks its parts.
  for (VehicleData& v : world.Vehicles->Vehicles) {
    ASSERT_NE(v.Destination.Get(), nullptr) << v.BikeName;
    EXPECT_NE(v.Destination->GetGameObject().GetComponent<MissionTrigger>(), nullptr) << v.BikeName;
    EXPECT_NE(v.Container->GetComponent<RearDoorSwing>(), nullptr) << v.BikeName;
  }
  RearDoorSwing& doors = *vehicle().Container->GetComponent<RearDoorSwing>();
  ASSERT_NE(doors.LeftHinge.Get(), nullptr);
  ASSERT_NE(doors.RightHinge.Get(), nullptr);
  vehicle().CarScript->SetDoorState(true);
  Frames(60);
  EXPECT_FLOAT_EQ(doors.Openness(), 1.0f);
  // DeltaAngle turns an angle read as 0 to 360 into a signed one, so 270 becomes -90. Without it
  // the right door, which turns the negative way, could not be compared with -OpenDegrees.
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, doors.LeftHinge->LocalEulerAngles().y), RearDoorSwing::OpenDegrees,
              0.1f);
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, doors.RightHinge->LocalEulerAngles().y), -RearDoorSwing::OpenDegrees,
              0.1f);
  vehicle().CarScript->SetDoorState(false);
  // Ten frames in, the doors must still be partly open; with the next 50 they get the same 60
  // frames that opening had.
  Frames(10);
  EXPECT_GT(doors.Openness(), 0.0f);  // swinging, not snapping
  Frames(50);
  EXPECT_FLOAT_EQ(doors.Openness(), 0.0f);
}

}  // namespace
}  // namespace sv::test
