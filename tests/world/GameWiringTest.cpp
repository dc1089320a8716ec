/*
 * Checks that the managers, screens, camera, sounds and vehicle physics act together once
 * BuildGame has joined them. The tests act through scripted keys, which are taken in when a frame
 * runs, or by calling managers and buttons directly. Simulated time moves only in Frames, so a
 * check straight after a call sees its immediate effect, while a check after Frames sees what the
 * updates made of it. Play is reached through a map entry, which spends some frames on a loading
 * screen before the HUD comes on top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "HeadlessAudio.h"
#include "TestNames.h"
#include "audio/SoundManager.h"
#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"
#include "platform/vehicle/VehicleAudio.h"
#include "player/CameraManager.h"
#include "screens/IngameLabelManager.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {
namespace {

using ScreenType = ScreenManager::ScreenType;
using CameraMode = CameraManager::CameraMode;
// Fifty frames make a second of game time: the 25 frames used for settling are half a second, the
// 250 of the driving test five seconds.
constexpr float Dt = 0.02f;  // one physics step per frame

// Opens a new input frame at the scene's input poll, so that the scripted device is read as part
// of scene.Frame. It passes the unscaled frame time.
class InputPoll : public SceneSystem {
 public:
  void OnInputPoll() override { Input::Current().BeginFrame(Time::UnscaledDeltaTime()); }
};

// Leaves the height out, so that settling on the suspension does not count: (3, 9, 4) is 5 from
// the origin.
float GroundDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The whole game built from the shipped content, with a real mixer and synthesised sounds mixed into
/// memory, real Bullet, and a flat road under both maps (the streets are built elsewhere).
class GameWiringTest : public ::testing::Test {
 protected:
  // The scripted device and the road are in place before BuildGame, so the game finds both from
  // its first frame on.
  GameWiringTest() {
    Input::SetCurrent(&device);
    scene.AddSystem<InputPoll>();
    GameObject* road = scene.CreateGameObject("Road");
    road->SetLayer(Layers::NameToLayer("Road"));
    // A box 1 high centred at -0.5 has its top at y = 0. Its 6000 sides reach 3000 each way, past
    // the wrap-around at 2248.
    road->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    road->AddComponent<BoxCollider>()->SetSize({6000.0f, 1.0f, 6000.0f});
    auto built = BuildGame(scene, DefaultContentDirectory(), GameServices{&mixer, &synth});
    // A constructor cannot use ASSERT, which returns from the function, so the failure is recorded
    // here and the next line keeps an empty result from being read.
    EXPECT_TRUE(built.has_value());
    if (built) world = *built;
  }
  // The input system holds a pointer to a member of this fixture, so it is cleared before the
  // members are destroyed.
  ~GameWiringTest() override { Input::SetCurrent(nullptr); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Frame(Dt);
  }
  /// From the menu into map `map` until the HUD is up.
  void Enter(int map = 0) {
    Frames(2);
    // The map is chosen first, because EnterGame takes no map of its own.
    gm().SetMap(map);
    gm().EnterGame();
    // Waits only as long as loading needs, at most 200 frames or four seconds. A failed ASSERT
    // below leaves this function but not the test that called it.
    for (int i = 0; i < 200 && !ScreenManager::Instance->IsScreenTopmost(ScreenType::Ingame); ++i) Frames(1);
    ASSERT_TRUE(ScreenManager::Instance->IsScreenTopmost(ScreenType::Ingame));
  }

  GameManager& gm() const { return *GameManager::Instance; }
  VehicleManager& vehicles() const { return *world.Vehicles; }
  VehicleData& active() const { return world.Vehicles->GetActiveVehicle(); }
  Vector3 VehiclePosition() const { return active().Container->GetTransform().Position(); }
  Vector3 CameraPosition() const { return world.MainCamera->GetTransform().Position(); }
  bool Playing(SoundManager::SoundList sound) const {
    return world.Sound->SourceList[static_cast<size_t>(sound)]->Source().IsPlaying();
  }
  float MasterVolume() const {
    // Starts at a value that no test expects (they look for 0 and -80), so a failed read cannot
    // pass for a real volume.
    float db = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("MasterVolume", db));
    return db;
  }
  std::string SpeedometerText() const { return vehicles().IngameSpeedometerLabel->Text(); }

  // The order of these members matters, as they are destroyed from the last to the first. The
  // preferences outlive the scope that makes them current, and the mixer, the synth and the input
  // device outlive the scene that uses them.
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput device;
  AudioDevice audio{HeadlessAudio()};
  AudioMixer mixer;
  SoundSynth synth;
  Scene scene;
  GameWorld world;
};

// ---- level entry -------------------------------------------------------------------------------

struct SpawnCase {
  int map;
  Vector3 spawn;
  // The yaw in degrees that the vehicle should face after the spawn.
  float heading;
};

class GameWiringSpawnTest : public GameWiringTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(GameWiringSpawnTest, EnteringAMapSpawnsTheActiveVehicleAtItsSpawnPointAndShowsTheHud) {
  const SpawnCase& c = GetParam();
  Enter(c.map);
  EXPECT_FALSE(ScreenManager::Instance->IsScreenActive(ScreenType::Loading));
  EXPECT_FALSE(ScreenManager::Instance->IsScreenActive(ScreenType::Menu));
  EXPECT_TRUE(gm().IsInVehicleMode());
  ASSERT_TRUE(active().Container->ActiveSelf());
  EXPECT_LT(GroundDistance(VehiclePosition(), c.spawn), 0.5f);
  // DeltaAngle takes the shorter way round, so a yaw of 359 counts as one degree away from 0 and
  // not as 359.
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(active().Container->GetTransform().EulerAngles().y, c.heading)),
            2.0f);
  // Only the active vehicle stands in the world.
  for (size_t i = 0; i < vehicles().Vehicles.size(); ++i)
    if (static_cast<int>(i) != vehicles().ActiveVehicleId) {
      EXPECT_FALSE(vehicles().Vehicles[i].Container->ActiveSelf()) << i;
    }
  // The chase camera starts behind the vehicle's nose, at its chase distance.
  EXPECT_EQ(world.Camera->CurrentCameraMode, CameraMode::IngameDriving);
  const Vector3 forward = active().Container->GetTransform().Forward();
  const Vector3 toCamera = CameraPosition() - VehiclePosition();
  // The dot product on the ground plane is negative when the camera is behind. With a forward of
  // (1, 0, 0) and a camera offset of (-8, 3, 0) it is -8, which passes.
  EXPECT_LT(forward.x * toCamera.x + forward.z * toCamera.z, -5.0f);
  EXPECT_LT(GroundDistance(CameraPosition(), VehiclePosition()), 20.0f);
}

// The second map has a spawn away from the origin and a turned heading, so a vehicle left at the
// origin facing along z would pass the first case but fail this one.
INSTANTIATE_TEST_SUITE_P(Maps, GameWiringSpawnTest,
                         ::testing::Values(SpawnCase{0, {0.0f, 0.5f, 0.0f}, 0.0f},
                                           SpawnCase{1, {120.0f, 0.5f, -40.0f}, 90.0f}),
                         [](const auto& i) { return sv::test::ParamName("Map", i.param.map); });

// ---- driving -----------------------------------------------------------------------------------

TEST_F(GameWiringTest, HoldingTheAccelerateKeyDrivesTheAmbulanceForwardWithTheCameraFollowing) {
  Enter();
  Frames(25);  // settle on the suspension
  EXPECT_EQ(SpeedometerText(), "0 mph");
  const Vector3 start = VehiclePosition();
  const Vector3 forward = active().Container->GetTransform().Forward();
  device.PressKey(KeyCode::W);
  float farthestCamera = 0.0f;
  for (int i = 0; i < 250; ++i) {
    Frames(1);
    // The first 51 frames are left out, which gives the camera about a second to take up its place
    // behind the moving vehicle.
    if (i > 50)
      farthestCamera = std::max(farthestCamera, GroundDistance(CameraPosition(), VehiclePosition()));
  }
  const Vector3 moved = VehiclePosition() - start;
  // Projects the way travelled onto the starting heading, so that sideways movement adds nothing
  // and reversing counts against it.
  EXPECT_GT(moved.x * forward.x + moved.z * forward.z, 20.0f);
  EXPECT_NE(SpeedometerText(), "0 mph");
  EXPECT_GT(vehicles().GetSpeed(), 10.0f);
  // Well inside the chase range the whole way: never left behind.
  EXPECT_GT(farthestCamera, 4.0f);
  EXPECT_LT(farthestCamera, 25.0f);
  device.ReleaseKey(KeyCode::W);
}

// ---- pause and mute ----------------------------------------------------------------------------

TEST_F(GameWiringTest, PausingSilencesTheMixerAndUnpausingRestoresIt) {
  Enter();
  EXPECT_FLOAT_EQ(MasterVolume(), 0.0f);
  gm().SetPausedState(true);
  // Read without a frame in between: the mute must act within the call. The value is in decibels,
  // where 0 leaves the level as it is and -80 is a ten-thousandth of the amplitude.
  EXPECT_FLOAT_EQ(MasterVolume(), -80.0f);
  EXPECT_TRUE(world.Sound->IsTempMuted());
  // Further frames show that nothing in the updates turns the volume up again during the pause.
  Frames(3);
  EXPECT_FLOAT_EQ(MasterVolume(), -80.0f);
  gm().SetPausedState(false);
  EXPECT_FLOAT_EQ(MasterVolume(), 0.0f);
  EXPECT_FALSE(world.Sound->IsTempMuted());
}

TEST_F(GameWiringTest, TheVehicleSoundsFallSilentWhileTheHudIsNotOnTop) {
  Enter();
  VehicleAudio* audio = active().CarScript->SelfVehicleAudio.Get();
  ASSERT_NE(audio, nullptr);
  Frames(1);
  EXPECT_FALSE(audio->IsMuted());
  gm().SetPausedState(true);
  // The pause screen is laid over the HUD by a call of its own, since this test is about which
  // screen is on top. The frame after it lets the vehicle sounds notice the change.
  ScreenManager::Instance->SetScreen(ScreenManager::ScreenType::Pause, false);
  Frames(1);
  EXPECT_TRUE(audio->IsMuted());
  ScreenManager::Instance->HideScreen(ScreenManager::ScreenType::Pause);
  gm().SetPausedState(false);
  Frames(1);
  EXPECT_FALSE(audio->IsMuted());
}

TEST_F(GameWiringTest, TheSirenShowsOnTheHudAndFallsSilentWhilePaused) {
  Enter();
  // The toggle returns the new state: true here for switched on, false at the end for switched
  // off.
  ASSERT_TRUE(gm().ToggleActiveVehicleSiren());
  EXPECT_EQ(IngameLabelManager::Instance->SirenLabel->Text(), "Stinger");
  AudioSource* stinger = active().CarScript->SelfVehicleAudio->StingerSource();
  ASSERT_NE(stinger, nullptr);
  EXPECT_TRUE(stinger->IsPlaying());
  gm().SetPausedState(true);
  // No frame runs between the pause and this check, so the siren has to stop, and later to resume,
  // inside SetPausedState itself.
  EXPECT_FALSE(stinger->IsPlaying());
  gm().SetPausedState(false);
  EXPECT_TRUE(stinger->IsPlaying());
  EXPECT_FALSE(gm().ToggleActiveVehicleSiren());
  EXPECT_EQ(IngameLabelManager::Instance->SirenLabel->Text(), "None");
}

struct TrailerCase {
  int vehicle;
  bool tows;
};

class GameWiringTrailerTest : public GameWiringTest, public ::testing::WithParamInterface<TrailerCase> {};

TEST_P(GameWiringTrailerTest, TheEntryHitchesTheTrailerAndShowsItsButtonsOnlyForAVehicleThatTows) {
  const TrailerCase& c = GetParam();
  // Set before the entry, because the entry spawns whichever vehicle is active.
  vehicles().ActiveVehicleId = c.vehicle;
  Enter();
  Frames(5);
  // An ASSERT, because the trailer is dereferenced below when the case says that the vehicle tows.
  ASSERT_EQ(static_cast<bool>(active().TrailerContainer), c.tows);
  EXPECT_EQ(static_cast<bool>(active().CarScript->SelfJoint), c.tows);
  if (c.tows) {
    EXPECT_TRUE(active().TrailerContainer->ActiveSelf());
  }
  Transform* controls = world.Root->GetTransform().Find("Ingame/SafeArea/TrailerControls");
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->GetGameObject().ActiveSelf(), c.tows);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, GameWiringTrailerTest,
                         ::testing::Values(TrailerCase{0, false}, TrailerCase{1, true}, TrailerCase{3, true}),
                         [](const auto& i) { return sv::test::ParamName("Vehicle", i.param.vehicle); });

TEST_F(GameWiringTest, TheUnhitchAndRepairButtonsWorkTheTowJoint) {
  vehicles().ActiveVehicleId = 1;
  Enter();
  Frames(10);  // past the joint's protected steps
  Transform& controls = *world.Root->GetTransform().Find("Ingame/SafeArea/TrailerControls");
  GameObject& unlink = controls.Find("UnlinkTrailerButton")->GetGameObject();
  GameObject& repair = controls.Find("RepairTrailerButton")->GetGameObject();
  ASSERT_TRUE(active().CarScript->SelfJoint);
  EXPECT_TRUE(unlink.ActiveSelf());
  EXPECT_FALSE(repair.ActiveSelf());
  // Calls the button's listener directly, without a pointer. The frame that follows lets the joint
  // and the buttons catch up; of the two buttons, just the one that applies to the joint's state
  // may show.
  UIEventListener::Get(unlink).OnClick();
  Frames(1);
  EXPECT_FALSE(active().CarScript->SelfJoint);
  EXPECT_TRUE(repair.ActiveSelf());
  EXPECT_FALSE(unlink.ActiveSelf());
  UIEventListener::Get(repair).OnClick();
  Frames(1);
  EXPECT_TRUE(active().CarScript->SelfJoint);
  EXPECT_TRUE(unlink.ActiveSelf());
}

// ---- getting out and in ------------------------------------------------------------------------

TEST_F(GameWiringTest, GettingOutBrakesAndPlaysTheExitSoundAndGettingInTheEnterSound) {
  Enter();
  Frames(25);
  // Stopped here so that the check after getting back in needs a fresh start of the sound, not one
  // left over from the map entry.
  world.Sound->StopSound(SoundManager::SoundList::EnterVehicle);
  gm().SetVehicleMode(false);
  EXPECT_FALSE(gm().IsInVehicleMode());
  EXPECT_TRUE(Playing(SoundManager::SoundList::ExitVehicle));
  EXPECT_EQ(world.Camera->CurrentCameraMode, CameraMode::IngameWalking);
  // The parked vehicle is held: every axis frozen and the brakes on.
  EXPECT_EQ(active().SelfRigidbody->Constraints(), RigidbodyConstraints::FreezeAll);
  Frames(1);
  // Either way of braking will do: the forced brake or brake time still left to run.
  EXPECT_TRUE(gm().ForceVehicleBrakes() || vehicles().brakeSeconds > 0.0f);
  // On foot the accelerate key must not reach the parked vehicle. It is held for a second, then
  // let go before getting back in so that it does not drive the vehicle off.
  device.PressKey(KeyCode::W);
  const Vector3 parked = VehiclePosition();
  Frames(50);
  EXPECT_LT(GroundDistance(VehiclePosition(), parked), 0.2f);
  device.ReleaseKey(KeyCode::W);

  gm().SetVehicleMode(true);
  EXPECT_TRUE(Playing(SoundManager::SoundList::EnterVehicle));
  EXPECT_EQ(world.Camera->CurrentCameraMode, CameraMode::IngameDriving);
  EXPECT_EQ(active().SelfRigidbody->Constraints(), RigidbodyConstraints::None);
  EXPECT_GE(vehicles().brakeSeconds, 1.0f);  // the parking brake is let off
}

// ---- leaving -----------------------------------------------------------------------------------

TEST_F(GameWiringTest, CleaningUpTheLevelHidesEveryVehicleAndPutsTheCameraOnTheMenu) {
  Enter();
  device.PressKey(KeyCode::W);
  Frames(100);
  device.ReleaseKey(KeyCode::W);
  // The vehicle has to be moving at this point, or the zero velocity checked after the cleanup
  // would show nothing.
  ASSERT_GT(std::fabs(vehicles().GetSpeed()), 1.0f);
  gm().CleanupLevel();
  for (const VehicleData& v : vehicles().Vehicles) {
    EXPECT_FALSE(v.Container->ActiveSelf()) << v.BikeName;
    // Not every vehicle has a trailer, so the handle is tested before it is used.
    if (v.TrailerContainer) {
      EXPECT_FALSE(v.TrailerContainer->ActiveSelf()) << v.BikeName;
    }
    EXPECT_EQ(v.SelfRigidbody->Velocity(), Vector3::zero()) << v.BikeName;
  }
  EXPECT_EQ(world.Camera->CurrentCameraMode, CameraMode::Menu);
  // A second entry starts from the spawn point again.
  gm().EnterGame();
  for (int i = 0; i < 200 && !ScreenManager::Instance->IsScreenTopmost(ScreenType::Ingame); ++i) Frames(1);
  EXPECT_LT(GroundDistance(VehiclePosition(), {0.0f, 0.0f, 0.0f}), 0.5f);
}

// ---- wrap-around -------------------------------------------------------------------------------

TEST_F(GameWiringTest, TheWrapAroundMovesVehicleAndCameraTogether) {
  Enter();
  Frames(25);
  Rigidbody& body = *active().SelfRigidbody;
  // Starts 8 m short of the edge. At 15 m/s the ten frames below cover about 3 m, which lets the
  // camera settle behind the vehicle before the wrap happens.
  active().Container->GetTransform().SetPosition({2240.0f, 0.6f, 0.0f});
  active().Container->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  // Hands the moved transform to the physics before the body gets its velocity. The yaw of 90
  // degrees faces the vehicle along +x, the way it is sent.
  PhysicsWorld::For(scene).SyncTransforms();
  body.SetVelocity({15.0f, 0.0f, 0.0f});
  Frames(10);
  // Drive on across x = 2248 (half the 4496 m square), noting where the camera sat the frame before.
  Vector3 cameraOffset;
  bool wrapped = false;
  for (int i = 0; i < 150 && !wrapped; ++i) {
    // Taken before the frame runs, so when the loop ends it holds the offset from just before the
    // wrap.
    cameraOffset = CameraPosition() - VehiclePosition();
    device.PressKey(KeyCode::W);
    Frames(1);
    // The drive goes towards +x from 2240, so a negative x can only come from the wrap.
    wrapped = VehiclePosition().x < 0.0f;
  }
  device.ReleaseKey(KeyCode::W);
  ASSERT_TRUE(wrapped);
  // The far edge is at 2248 - 4496 = -2248; the limit leaves 48 m for the distance driven in that
  // frame.
  EXPECT_LT(VehiclePosition().x, -2200.0f);
  const Vector3 after = CameraPosition() - VehiclePosition();
  // Same side of the vehicle, about the same distance: the camera came along instead of racing back.
  EXPECT_LT(GroundDistance(after, cameraOffset), 2.0f);
  EXPECT_GT(body.Velocity().x, 5.0f);  // the motion is kept
}

// ---- respawn, buttons, water ------------------------------------------------------------------

TEST_F(GameWiringTest, ADestroyedCarPutsTheWalkingPlayerBackAtTheWheelAtTheSpawnPoint) {
  Enter();
  Frames(25);
  gm().SetVehicleMode(false);
  // About 360 m from the spawn point, so the return to it cannot be mistaken for a vehicle that
  // stayed where it was.
  active().Container->GetTransform().SetPosition({300.0f, 0.6f, 200.0f});
  PhysicsWorld::For(scene).SyncTransforms();
  Frames(2);
  gm().CarDestroyed();
  // The player is back in the vehicle and the loading screen is up as soon as CarDestroyed
  // returns; the respawn itself is then waited for like a map entry.
  EXPECT_TRUE(gm().IsInVehicleMode());
  EXPECT_TRUE(ScreenManager::Instance->IsScreenTopmost(ScreenType::Loading));
  for (int i = 0; i < 200 && !ScreenManager::Instance->IsScreenTopmost(ScreenType::Ingame); ++i) Frames(1);
  ASSERT_TRUE(ScreenManager::Instance->IsScreenTopmost(ScreenType::Ingame));
  EXPECT_LT(GroundDistance(VehiclePosition(), {0.0f, 0.0f, 0.0f}), 0.5f);
}

TEST_F(GameWiringTest, TheHudsSirenAndDoorButtonsReachTheActiveVehicle) {
  Enter();
  Transform& actions =
      *world.Root->GetTransform().Find("Ingame/SafeArea/DrivingControls/TouchActions/ActionsRight");
  ButtonHandler* doors = actions.Find("DoorsButton")->GetGameObject().GetComponent<ButtonHandler>();
  ButtonHandler* siren = actions.Find("SirenButton")->GetGameObject().GetComponent<ButtonHandler>();
  ASSERT_NE(doors, nullptr);
  ASSERT_NE(siren, nullptr);
  // CallEvent runs the button's action without a pointer. Pressed twice, the doors button must
  // open and then close the doors.
  doors->CallEvent();
  EXPECT_TRUE(active().CarScript->DoorOpen);
  doors->CallEvent();
  EXPECT_FALSE(active().CarScript->DoorOpen);
  siren->CallEvent();
  EXPECT_TRUE(vehicles().IsActiveVehicleSirenOn());
  // With the siren on, its button must be drawn at full opacity.
  EXPECT_FLOAT_EQ(siren->GetGameObject().GetComponent<UIWidget>()->Alpha(), 1.0f);
}

TEST_F(GameWiringTest, TheCameraInWaterShowsTheUnderwaterOverlay) {
  Enter();
  Frames(25);
  GameObject* overlay = world.Camera->UnderwaterUIOverlay.Get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->ActiveSelf());
  // A pond around the camera only, so the vehicle stays dry.
  GameObject* water = scene.CreateGameObject("Pond");
  water->SetTag("Water");
  water->SetLayer(Layers::NameToLayer("Water"));
  // Centred on the camera, the box reaches 1.5 m each way.
  water->GetTransform().SetPosition(CameraPosition());
  auto* volume = water->AddComponent<BoxCollider>();
  volume->SetSize({3.0f, 3.0f, 3.0f});
  // As a trigger the water reports overlaps without pushing anything it touches.
  volume->SetIsTrigger(true);
  Frames(5);
  EXPECT_TRUE(overlay->ActiveSelf());
  const Vector3 vehicleBefore = VehiclePosition();
  // Taking the pond away must also take the overlay away, so the overlay has to follow the water
  // and not stay on once shown. The vehicle must not have moved meanwhile, so the change cannot
  // come from the camera following it out of the pond.
  water->SetActive(false);
  Frames(5);
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_LT(GroundDistance(VehiclePosition(), vehicleBefore), 0.1f);
}

// ---- the whole game ----------------------------------------------------------------------------

TEST_F(GameWiringTest, SixHundredFramesWithAnEntryIntoTheMapLogNoErrors) {
  // Created before the first frame, so that start-up, loading and driving are all covered.
  LogCapture log;
  Frames(20);
  // The entry is written out here because Enter runs a varying number of frames; 20 and 580 make
  // exactly the six hundred.
  gm().SetMap(0);
  gm().EnterGame();
  for (int i = 0; i < 580; ++i) {
    // The key is down from step 100 to step 400, which is six seconds of driving, followed by 180
    // frames without it.
    if (i == 100) device.PressKey(KeyCode::W);
    if (i == 400) device.ReleaseKey(KeyCode::W);
    Frames(1);
  }
  EXPECT_TRUE(ScreenManager::Instance->IsScreenTopmost(ScreenType::Ingame));
  // Warnings are let through; each error fails the test and prints its message.
  for (const LogEntry& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
}

}  // namespace
}  // namespace sv::test
