/*
 * Replaces the game manager's links to vehicles and camera with lambdas that write into a journal,
 * then compares the journal with the expected calls in their expected order. Start has to run
 * before the manager is used; it also empties the journal, so start-up calls do not count. Level
 * entry, mode switches, teleports, pausing and cleanup are then driven through the manager. A
 * derived fixture adds a sound manager with playable sources on a headless device, to check
 * muting, door sounds and beeps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestScene.h"
#include "audio/SoundManager.h"
#include "game/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "screens/IngameLabelManager.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"

namespace sv::test {
namespace {

// A power of two, so the steps add up without rounding: a wait of 0.5 s takes exactly 4 frames.
constexpr float Dt = 0.125f;

// Casting to int cuts the fraction off towards zero, so this suits only the whole-number positions
// used here: (100.0, 1.0, -40.0) becomes "(100,1,-40)".
std::string Where(Vector3 p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + "," +
         std::to_string(static_cast<int>(p.z)) + ")";
}

/// The game manager with every vehicle and camera link writing what it was asked into a journal.
class GameManagerLinksTest : public ::testing::Test {
 protected:
  GameManagerLinksTest() {
    // Map 0 gets its spawn point at (0, 1, 0) with heading 0, map 1 at (100, 1, -40) with heading
    // 90. The two lists run in parallel, the map ID being the index into both.
    for (int i = 0; i < 2; ++i) {
      GameObject* map = game.scene.CreateGameObject("Map" + std::to_string(i));
      GameObject* spawn = game.Child("Spawn", map);
      spawn->GetTransform().SetPosition({i * 100.0f, 1.0f, i * -40.0f});
      spawn->GetTransform().SetEulerAngles({0.0f, i * 90.0f, 0.0f});
      game.game->MapObjects.emplace_back(map);
      game.game->SpawnPositions.emplace_back(&spawn->GetTransform());
    }
    vehicle = game.scene.CreateGameObject("Vehicle");
    anchor = game.Child("Camera3rd", vehicle);
    exitPoint = game.Child("Exit", vehicle);

    GameManagerLinks& l = game.game->Links;
    l.HideAllVehicles = [this] { Note("hide"); };
    l.SpawnActiveVehicle = [this](Vector3 p, Quaternion r) {
      // The heading has been through a quaternion and may come back slightly below 90; adding 0.5
      // before the cut rounds it instead of giving 89.
      Note("spawn " + Where(p) + " " + std::to_string(static_cast<int>(r.EulerAngles().y + 0.5f)));
    };
    l.SaveDriveDistance = [this] { Note("save distance"); };
    l.CleanupLevelVehicles = [this] { Note("clean vehicles"); };
    l.ApplyVehicleMode = [this](bool d) { Note(d ? "vehicles driving" : "vehicles walking"); };
    l.BrakeCar = [this] { Note("brake"); };
    l.CancelBrakeCar = [this] { Note("release brake"); };
    l.MuteSirens = [this](bool m) { Note(m ? "sirens muted" : "sirens on"); };
    // Returns the move the vehicle really made. With vehicleCorrection set it ends 2 units lower
    // than asked, as if it had been put down on the ground.
    l.SeamlessTeleportVehicle = [this](Vector3 m) {
      Note("vehicle moved");
      return vehicleCorrection ? m + Vector3(0.0f, -2.0f, 0.0f) : m;
    };
    l.ActiveVehicleTransform = [this] { return &vehicle->GetTransform(); };
    l.ActiveVehicleCameraAnchor = [this] { return &anchor->GetTransform(); };
    l.ActiveVehicleExitTransform = [this] { return &exitPoint->GetTransform(); };
    l.SetMenuCameraMode = [this] { Note("camera menu"); };
    l.SetIngameCameraMode = [this](bool d) { Note(d ? "camera driving" : "camera walking"); };
    l.ReapplyCameraAngle = [this] { Note("camera angle"); };
    // A transform other than the anchor is written down as "camera ?", which makes the journal
    // comparison fail.
    l.SetInitialCamera = [this](Transform* t) {
      Note(t == &anchor->GetTransform() ? "camera behind" : "camera ?");
    };
    l.CameraSeamlessTeleport = [this](Vector3 m) { Note("camera moved " + Where(m)); };
  }

  void Note(std::string what) { journal.push_back(std::move(what)); }
  // Two frames carry the manager through its start routine; what the links wrote meanwhile is
  // dropped.
  void Start() {
    game.Activate();
    game.Frames(2, Dt);
    journal.clear();
  }
  GameManager& gm() const { return *GameManager::Instance; }
  ScreenManager& screens() const { return *ScreenManager::Instance; }

  GameTestScene game;
  GameObject* vehicle = nullptr;
  GameObject* anchor = nullptr;
  GameObject* exitPoint = nullptr;
  // Read when the teleport link is called, not when it is set up, so a test can change it after
  // construction.
  bool vehicleCorrection = false;
  std::vector<std::string> journal;
};

TEST_F(GameManagerLinksTest, LevelEntryHidesSpawnsAtTheMapsPointThenDrivesAndPlacesTheCamera) {
  Start();
  gm().SetMap(1);
  gm().EnterGame();
  // Hiding happens inside EnterGame itself, before a frame has run.
  EXPECT_EQ(journal, std::vector<std::string>{"hide"});
  // Two 0.5 s waits (8 frames) and ten frame ends: the spawn comes on frame 18, still behind "Loading".
  game.Frames(18, Dt);
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Loading));
  EXPECT_EQ(journal, (std::vector<std::string>{"hide", "spawn (100,1,-40) 90", "save distance"}));
  journal.clear();
  game.Frames(1, Dt);
  EXPECT_TRUE(screens().IsIngame());
  // The camera is placed only after the vehicle stands and the player sits in it.
  EXPECT_EQ(journal, (std::vector<std::string>{"camera driving", "vehicles driving", "release brake",
                                               "camera angle", "camera behind"}));
}

TEST_F(GameManagerLinksTest, AMapWithoutASpawnPointSaysSoAndStillReachesTheHud) {
  // Cuts the list to map 0's point while both maps stay, so map 1 is valid but has nowhere to
  // spawn.
  game.game->SpawnPositions.resize(1);
  Start();
  gm().SetMap(1);
  LogCapture log;
  gm().EnterGame();
  game.Frames(19, Dt);
  EXPECT_TRUE(log.Contains("game: map 1 has no spawn point; the vehicle stays hidden"));
  EXPECT_TRUE(screens().IsIngame());
  // With a start position of 0, rfind can match only at the beginning, so this asks whether the
  // line starts with "spawn".
  for (const std::string& line : journal) EXPECT_EQ(line.rfind("spawn", 0), std::string::npos) << line;
}

TEST_F(GameManagerLinksTest, GettingOutParksTheVehicleAndGettingInReleasesIt) {
  Start();
  gm().SetVehicleMode(true);
  journal.clear();
  gm().SetVehicleMode(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"camera walking", "vehicles walking", "brake"}));
  journal.clear();
  gm().SetVehicleMode(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"camera driving", "vehicles driving", "release brake"}));
}

TEST_F(GameManagerLinksTest, ABlockedDoorTouchesNeitherTheVehiclesNorTheCamera) {
  Start();
  gm().SetVehicleMode(true);
  // The manager has to ask this before it calls a link or changes the mode: the journal stays
  // empty and the player stays in the vehicle.
  gm().CanExitVehicle = [] { return false; };
  journal.clear();
  gm().SetVehicleMode(false);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(gm().IsInVehicleMode());
}

TEST_F(GameManagerLinksTest, LeavingTheLevelCleansUpTheVehiclesAfterTheCameraGoesToTheMenu) {
  Start();
  gm().SetPausedState(true);
  // Drops the "sirens muted" of the pause, so the "sirens on" below can only come from the
  // cleanup, which unpauses first.
  journal.clear();
  gm().CleanupLevel();
  EXPECT_EQ(journal, (std::vector<std::string>{"sirens on", "camera menu", "clean vehicles"}));
  EXPECT_FALSE(gm().IsPaused());
}

// One teleport: whether the vehicle link is set, whether it corrects the move, and the camera line
// expected last in the journal.
struct TeleportCase {
  const char* name;
  bool vehicleLinked;
  bool corrected;
  const char* camera;
};

class TeleportTest : public GameManagerLinksTest, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(TeleportTest, TheCameraMovesByWhatTheVehicleReallyMoved) {
  const TeleportCase& c = GetParam();
  // Without the link there is no real move to ask for, and the camera gets the requested one.
  if (!c.vehicleLinked) game.game->Links.SeamlessTeleportVehicle = nullptr;
  vehicleCorrection = c.corrected;
  Start();
  gm().SeamlessTeleport({-4496.0f, 0.0f, 0.0f});
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back(), c.camera);
  // Two lines are "vehicle moved" and the camera's; without the link only the camera's is left.
  // The vehicle has to move first, since its answer decides the camera's move.
  EXPECT_EQ(journal.size(), c.vehicleLinked ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeleportTest,
    ::testing::Values(TeleportCase{"AsAsked", true, false, "camera moved (-4496,0,0)"},
                      TeleportCase{"DroppedOntoTheGround", true, true, "camera moved (-4496,-2,0)"},
                      TeleportCase{"NoVehicles", false, false, "camera moved (-4496,0,0)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerLinksTest, PausingMutesTheSirens) {
  Start();
  gm().SetPausedState(true);
  gm().SetPausedState(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"sirens muted", "sirens on"}));
}

// ---- sound -------------------------------------------------------------------------------------

/// A sound manager on the same managers, with a real source for the sounds a test listens to.
class GameManagerSoundTest : public GameManagerLinksTest {
 protected:
  // Gives a source to just the three sounds the tests listen to; the other slots are sized but
  // stay empty. The clip and the mixers are ready here because member initialisers run before the
  // constructor body.
  GameManagerSoundTest() {
    sound = game.managers->AddComponent<SoundManager>();
    sound->MainAudioMixer = &soundMixer;
    sound->SourceList.resize(SoundManager::SoundCount);
    for (SoundManager::SoundList s :
         {SoundManager::SoundList::NotificationBeep, SoundManager::SoundList::EnterVehicle,
          SoundManager::SoundList::ExitVehicle}) {
      GameObject* holder = game.Child(std::string(SoundManager::SoundName(s)), game.managers);
      sound->SourceList[static_cast<size_t>(s)] = holder->AddComponent<AudioSourceComponent>(clip);
    }
    // A mixer of its own, so a test can tell a volume written by the sound manager from one
    // written by the game manager.
    game.game->MainAudioMixer = &gameMixer;
  }
  bool Playing(SoundManager::SoundList s) const {
    return sound->SourceList[static_cast<size_t>(s)]->Source().IsPlaying();
  }
  Vector3 PlayedAt(SoundManager::SoundList s) const {
    return sound->SourceList[static_cast<size_t>(s)]->GetTransform().Position();
  }
  static float Volume(const AudioMixer& mixer) {
    // Starts at a value that is neither 0 nor -80, so a failed read cannot pass for either.
    float db = 1.0f;
    mixer.GetFloat("MasterVolume", db);
    return db;
  }

  AudioDevice device{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    s.SampleRate = 8000;
    return s;
  }()};
  AudioMixer soundMixer{"Sound"};
  AudioMixer gameMixer{"Game"};
  // 8000 mono samples at 8000 Hz make one second of sound, so a source just started is still
  // playing when it is checked.
  std::shared_ptr<AudioClip> clip = AudioClip::Create("tone", 1, 8000, std::vector<float>(8000, 0.2f));
  SoundManager* sound = nullptr;
};

TEST_F(GameManagerSoundTest, MuteGoesThroughTheSoundManagerWhenThereIsOne) {
  Start();
  gm().SetMutedState(true);
  EXPECT_TRUE(sound->IsTempMuted());
  EXPECT_FLOAT_EQ(Volume(soundMixer), -80.0f);
  EXPECT_FLOAT_EQ(Volume(gameMixer), 0.0f);  // the direct write is only for a game without sound
  gm().SetMutedState(false);
  EXPECT_FALSE(sound->IsTempMuted());
  EXPECT_FLOAT_EQ(Volume(soundMixer), 0.0f);
}

TEST_F(GameManagerSoundTest, TheDoorsSoundAtTheVehicleWhenGettingInAndAtTheExitWhenGettingOut) {
  vehicle->GetTransform().SetPosition({10.0f, 0.0f, 20.0f});
  // Set after the vehicle, because the exit point is its child and would be carried along if the
  // parent moved later.
  exitPoint->GetTransform().SetPosition({8.0f, 1.0f, 20.0f});
  Start();
  gm().SetVehicleMode(true);
  EXPECT_TRUE(Playing(SoundManager::SoundList::EnterVehicle));
  EXPECT_EQ(PlayedAt(SoundManager::SoundList::EnterVehicle), Vector3(10.0f, 0.0f, 20.0f));
  EXPECT_FALSE(Playing(SoundManager::SoundList::ExitVehicle));
  gm().SetVehicleMode(false);
  EXPECT_TRUE(Playing(SoundManager::SoundList::ExitVehicle));
  EXPECT_EQ(PlayedAt(SoundManager::SoundList::ExitVehicle), Vector3(8.0f, 1.0f, 20.0f));
}

TEST_F(GameManagerSoundTest, AToastAndADialogEachBeep) {
  Start();
  EXPECT_FALSE(Playing(SoundManager::SoundList::NotificationBeep));
  IngameMessageManager::Instance->ShowMessage("Hello", 5.0f, 1.0f, false);
  EXPECT_TRUE(Playing(SoundManager::SoundList::NotificationBeep));
  // The toast's beep would still be playing; stopping it makes the next check depend on the dialog
  // alone.
  sound->StopSound(SoundManager::SoundList::NotificationBeep);
  MessagePopupManager::Instance->ShowMessage("Title", "Body");
  EXPECT_TRUE(Playing(SoundManager::SoundList::NotificationBeep));
}

}  // namespace
}  // namespace sv::test
