// The game flow on the real subsystems: the level entry, getting out and in, leaving the level, the
// wrap-around teleport, pause and mute, seen in the vehicles, the camera and the sounds it reaches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "player/CameraManager.h"
#include "vehicles/VehicleGameFixture.h"

namespace sv::test {
namespace {

// An eighth of a second is exact in binary, so a 0.5 s wait takes exactly four frames and the
// frame counts below do not drift.
constexpr float Dt = 0.125f;
using CameraMode = CameraManager::CameraMode;

// Adds two map spawn points and a camera manager to the vehicle game. The tests drive the game
// manager and read the outcome from the vehicle's body, the camera and the screens.
class GameFlow : public VehicleGame {
 protected:
  GameFlow() {
    audioDevice.emplace(HeadlessAudio());
    for (int i = 0; i < 2; ++i) {
      // The spawn points follow map order, since the map number picks the entry. Map 0 gets (0, 1,
      // 0) facing 0 degrees, map 1 gets (100, 1, -40) facing 90, so a wrong pick shows in both
      // position and heading.
      GameObject* spawn = game.Child("Spawn", maps[static_cast<size_t>(i)]);
      spawn->GetTransform().SetPosition({i * 100.0f, 1.0f, i * -40.0f});
      spawn->GetTransform().SetEulerAngles({0.0f, i * 90.0f, 0.0f});
      game.game->SpawnPositions.emplace_back(&spawn->GetTransform());
    }
    mainCamera = game.scene.CreateGameObject("Main Camera");
    camera = game.managers->AddComponent<CameraManager>();
    camera->MainCamera = mainCamera->AddComponent<Camera>();
  }
  GameManager& gm() const { return *GameManager::Instance; }
  ScreenManager& screens() const { return *ScreenManager::Instance; }
  Vector3 CameraPosition() const { return mainCamera->GetTransform().Position(); }
  Vector3 VehiclePosition() { return Active().Container->GetTransform().Position(); }

  GameObject* mainCamera = nullptr;
  CameraManager* camera = nullptr;
};

TEST_F(GameFlow, LevelEntryHidesSpawnsAtTheMapsPointThenDrivesAndPlacesTheCamera) {
  Start();
  // A distance that has not been stored yet; finding 1.25 in the preferences later proves that
  // entering the level saved it.
  vehicles->TotalDriveDistance = 1.25f;
  gm().SetMap(1);
  gm().EnterGame();
  EXPECT_FALSE(Active().Container->ActiveSelf());
  // Two 0.5 s waits (8 frames) and ten frame ends: the spawn comes on frame 18, still behind "Loading".
  game.Frames(17, Dt);
  EXPECT_FALSE(Active().Container->ActiveSelf());
  game.Frames(1, Dt);
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Loading));
  ASSERT_TRUE(Active().Container->ActiveSelf());
  EXPECT_NEAR(VehiclePosition().x, 100.0f, 0.5f);
  EXPECT_NEAR(VehiclePosition().z, -40.0f, 0.5f);
  EXPECT_NEAR(Active().Container->GetTransform().EulerAngles().y, 90.0f, 1.0f);
  EXPECT_FLOAT_EQ(PrefsStore::Current().GetFloat(VehicleManager::DriveDistanceKey, 0.0f), 1.25f);
  EXPECT_EQ(camera->ActiveFollowTarget.Get(), &Body());

  game.Frames(1, Dt);
  EXPECT_TRUE(screens().IsIngame());
  EXPECT_TRUE(gm().IsInVehicleMode());
  EXPECT_EQ(camera->CurrentCameraMode, CameraMode::IngameDriving);
  EXPECT_EQ(Body().Constraints(), RigidbodyConstraints::None);
  // The camera is placed only after the vehicle stands and the player sits in it: behind its nose.
  EXPECT_LT(CameraPosition().x, VehiclePosition().x - 3.0f);
  EXPECT_NEAR(CameraPosition().z, VehiclePosition().z, 1.0f);
}

TEST_F(GameFlow, AMapWithoutASpawnPointSaysSoAndStillReachesTheHud) {
  // Leaves just map 0's point, so map 1 has no entry.
  game.game->SpawnPositions.resize(1);
  Start();
  gm().SetMap(1);
  LogCapture log;
  gm().EnterGame();
  // The same 18 frames up to the spawn plus one for the HUD as in a normal entry: a missing point
  // must not hold up the loading.
  game.Frames(19, Dt);
  EXPECT_TRUE(log.Contains("game: map 1 has no spawn point; the vehicle stays hidden"));
  EXPECT_TRUE(screens().IsIngame());
  EXPECT_FALSE(Active().Container->ActiveSelf());
}

TEST_F(GameFlow, GettingOutParksTheVehicleAndGettingInReleasesIt) {
  Start();
  EnterDriving();
  gm().SetVehicleMode(false);
  EXPECT_EQ(camera->CurrentCameraMode, CameraMode::IngameWalking);
  EXPECT_EQ(Body().Constraints(), RigidbodyConstraints::FreezeAll);
  // The brake time is read after a frame has run. A value below 1 means the brake is holding, 1 or
  // more that it is released.
  Frames(1);
  EXPECT_GT(vehicles->brakeSeconds, 0.0f);  // the parking brake holds
  EXPECT_LT(vehicles->brakeSeconds, 1.0f);
  gm().SetVehicleMode(true);
  EXPECT_EQ(camera->CurrentCameraMode, CameraMode::IngameDriving);
  EXPECT_EQ(Body().Constraints(), RigidbodyConstraints::None);
  // No frame has run since getting in, so the release has to happen within SetVehicleMode itself.
  EXPECT_GE(vehicles->brakeSeconds, 1.0f);  // released
}

TEST_F(GameFlow, LeavingTheLevelUnpausesPutsTheCameraOnTheMenuAndPutsTheVehiclesAway) {
  Start();
  // Starts away from the vehicle's own spawn pose, so that the return to x = 0 is a real move.
  EnterDriving({30.0f, 0.0f, 40.0f});
  gm().SetPausedState(true);
  gm().CleanupLevel();
  EXPECT_FALSE(gm().IsPaused());
  EXPECT_EQ(camera->CurrentCameraMode, CameraMode::Menu);
  EXPECT_FALSE(Active().Container->ActiveSelf());
  EXPECT_EQ(Body().Velocity(), Vector3::zero());
  EXPECT_NEAR(VehiclePosition().x, 0.0f, 1e-3f);  // back at its own spawn pose
}

// One teleport: whether a vehicle manager exists, the movement asked for, and whether the vehicle
// should drop onto a road at the target. The name becomes part of the test's name, so it has to be
// letters and digits.
struct TeleportCase {
  const char* name;
  bool withVehicles;
  Vector3 movement;
  /// The ray from 10 m above the target finds the road (2 m lower than the vehicle stands).
  bool groundBelow;
};

class Teleport : public GameFlow, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(Teleport, TheCameraMovesByWhatTheVehicleReallyMoved) {
  const TeleportCase& c = GetParam();
  Start();
  EnterDriving({2240.0f, 0.0f, 100.0f}, 90.0f);
  // Lifts the vehicle 2 m off the road, so that being set down at the target shows as a clear
  // change in height.
  Body().GetTransform().SetPosition(Body().Position() + Vector3(0.0f, 2.0f, 0.0f));
  if (!c.withVehicles) {
    Destroy(vehicles);
    // The frame lets the destruction finish; the assertion confirms that the instance is gone
    // before the teleport looks for it.
    Frames(1);
    ASSERT_EQ(VehicleManager::Instance, nullptr);
  }
  // Both positions are taken after the lift and any extra frame, and no frame runs until they are
  // compared, so the differences come from the teleport alone.
  const Vector3 vehicleBefore = Body().Position();
  const Vector3 cameraBefore = CameraPosition();
  gm().SeamlessTeleport(c.movement);
  const Vector3 cameraMoved = CameraPosition() - cameraBefore;
  if (!c.withVehicles) {
    // With no vehicle manager to report a real move, the camera takes the requested movement
    // unchanged and the body stays put.
    EXPECT_EQ(cameraMoved, c.movement);
    EXPECT_EQ(Body().Position(), vehicleBefore);
    return;
  }
  const Vector3 vehicleMoved = Body().Position() - vehicleBefore;
  // Compares whole vectors, so a drop onto the road must lower the camera too, although the
  // requested movement has no height change.
  EXPECT_NEAR((cameraMoved - vehicleMoved).Magnitude(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(vehicleMoved.x, c.movement.x);
  if (c.groundBelow)
    EXPECT_LT(vehicleMoved.y, -1.0f);  // dropped onto the road
  else
    EXPECT_FLOAT_EQ(vehicleMoved.y, 0.0f);
}

// From x = 2240 the seam case lands at 2240 - 4496 = -2256, where there is road; the second lands
// at 12240, past it, and keeps its height. Without vehicles the test returns before groundBelow is
// read.
INSTANTIATE_TEST_SUITE_P(Cases, Teleport,
                         ::testing::Values(TeleportCase{"AcrossTheSeam", true, {-4496.0f, 0.0f, 0.0f}, true},
                                           TeleportCase{
                                               "PastTheRoadAsAsked", true, {10000.0f, 0.0f, 0.0f}, false},
                                           TeleportCase{"NoVehicles", false, {-4496.0f, 0.0f, 0.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFlow, PausingSilencesTheSirenAndUnpausingBringsItBack) {
  Start();
  EnterDriving();
  vehicles->ChangeSirenType(SirenTypes::Stinger);
  AudioSource* stinger = Handler().SelfVehicleAudio->StingerSource();
  // The siren has to be heard first, or the silence during the pause would prove nothing.
  ASSERT_TRUE(stinger->IsPlaying());
  gm().SetPausedState(true);
  EXPECT_FALSE(stinger->IsPlaying());
  gm().SetPausedState(false);
  EXPECT_TRUE(stinger->IsPlaying());
}

// ---- sound -------------------------------------------------------------------------------------

/// A sound manager on the same managers, with a real source for the sounds a test listens to.
class GameFlowSound : public GameFlow {
 protected:
  GameFlowSound() {
    sound = game.managers->AddComponent<SoundManager>();
    // The sound manager and the game manager get separate mixers, so a test can tell which of the
    // two a mute was written to.
    sound->MainAudioMixer = &soundMixer;
    sound->SourceList.resize(SoundManager::SoundCount);
    for (SoundManager::SoundList s :
         {SoundManager::SoundList::NotificationBeep, SoundManager::SoundList::EnterVehicle,
          SoundManager::SoundList::ExitVehicle}) {
      // A holder per sound gives it a position of its own, which PlayedAt reads to tell where it
      // was played.
      GameObject* holder = game.Child(std::string(SoundManager::SoundName(s)), game.managers);
      sound->SourceList[static_cast<size_t>(s)] = holder->AddComponent<AudioSourceComponent>(clip);
    }
    game.game->MainAudioMixer = &gameMixer;
  }
  // Valid just for the three sounds given a source in the constructor; the other slots are empty
  // and must not be dereferenced. The same holds for PlayedAt.
  bool Playing(SoundManager::SoundList s) const {
    return sound->SourceList[static_cast<size_t>(s)]->Source().IsPlaying();
  }
  Vector3 PlayedAt(SoundManager::SoundList s) const {
    return sound->SourceList[static_cast<size_t>(s)]->GetTransform().Position();
  }
  static float Volume(const AudioMixer& mixer) {
    // Starts at 1, which matches neither the muted -80 nor the normal 0, so a value that was never
    // read fails the comparison.
    float db = 1.0f;
    mixer.GetFloat("MasterVolume", db);
    return db;
  }

  AudioMixer soundMixer{"Sound"};
  AudioMixer gameMixer{"Game"};
  // 8000 samples at 8000 Hz make a one-second tone, long enough to be still playing when a test
  // looks right after the trigger.
  std::shared_ptr<AudioClip> clip = AudioClip::Create("tone", 1, 8000, std::vector<float>(8000, 0.2f));
  SoundManager* sound = nullptr;
};

TEST_F(GameFlowSound, MuteGoesThroughTheSoundManagerWhenThereIsOne) {
  Start();
  gm().SetMutedState(true);
  EXPECT_TRUE(sound->IsTempMuted());
  EXPECT_FLOAT_EQ(Volume(soundMixer), -80.0f);
  EXPECT_FLOAT_EQ(Volume(gameMixer), 0.0f);  // the direct write is only for a game without sound
  gm().SetMutedState(false);
  EXPECT_FALSE(sound->IsTempMuted());
  EXPECT_FLOAT_EQ(Volume(soundMixer), 0.0f);
}

TEST_F(GameFlowSound, TheDoorsSoundAtTheVehicleWhenGettingInAndAtTheExitWhenGettingOut) {
  Start();
  EnterDriving({10.0f, 0.0f, 20.0f});
  // Clears any door sound left from entering the level, so what is heard next comes from the call
  // below.
  sound->StopSound(SoundManager::SoundList::EnterVehicle);
  gm().SetVehicleMode(true);
  EXPECT_TRUE(Playing(SoundManager::SoundList::EnterVehicle));
  EXPECT_EQ(PlayedAt(SoundManager::SoundList::EnterVehicle), VehiclePosition());
  EXPECT_FALSE(Playing(SoundManager::SoundList::ExitVehicle));
  gm().SetVehicleMode(false);
  EXPECT_TRUE(Playing(SoundManager::SoundList::ExitVehicle));
  EXPECT_EQ(PlayedAt(SoundManager::SoundList::ExitVehicle), Active().ExitTransform->Position());
  // Were the exit at the vehicle's own position, the two place checks could not tell the doors
  // apart.
  EXPECT_NE(Active().ExitTransform->Position(), VehiclePosition());
}

TEST_F(GameFlowSound, AToastAndADialogEachBeep) {
  Start();
  EXPECT_FALSE(Playing(SoundManager::SoundList::NotificationBeep));
  IngameMessageManager::Instance->ShowMessage("Hello", 5.0f, 1.0f, false);
  EXPECT_TRUE(Playing(SoundManager::SoundList::NotificationBeep));
  // Stops the toast's beep, which could otherwise still be sounding and pass for the dialog's.
  sound->StopSound(SoundManager::SoundList::NotificationBeep);
  MessagePopupManager::Instance->ShowMessage("Title", "Body");
  EXPECT_TRUE(Playing(SoundManager::SoundList::NotificationBeep));
}

}  // namespace
}  // namespace sv::test
